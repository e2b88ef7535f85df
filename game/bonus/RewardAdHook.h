#pragma once
// RewardAdHook: where the bonus features hand a rewarded-advertisement request (the offer buttons of the
// timed bonuses, the take-twice buttons of the roulette and the time gifts). Nothing is attached in this
// game, so a request does nothing and its callback never runs, which is why those buttons grant nothing.
// An advertising service (or a test) attaches a handler that shows the placement and later calls the
// callback with true once the advertisement was watched, false otherwise. The handler belongs to one
// engine, so one test's handler never reaches the next.

#include "toolkit/EngineLocal.h"

#include <functional>
#include <string>

namespace ec {

class RewardAdHook {
public:
    using Callback = std::function<void(bool)>;
    using Handler = std::function<void(Callback, const std::string&)>;

    // Passes the request to the attached handler; without one, nothing happens.
    static void Show(Callback action, const std::string& placeholder) {
        if (Handler& handler = *attached)
            handler(std::move(action), placeholder);
    }
    static void Attach(Handler handler) { *attached = std::move(handler); }

private:
    static inline EngineLocal<Handler> attached;
};

} // namespace ec
