#pragma once
// RewardAdHook: where the bonus features hand a rewarded-advertisement request (the offer buttons of the
// timed bonuses, the take-twice buttons of the roulette and the time gifts). A request goes to the attached
// handler, else to the attached AdProvider; with neither it does nothing and its callback never runs, so
// those buttons grant nothing. The callback gets true once the advertisement was watched, false otherwise.
// A test may attach a handler of its own; it belongs to one engine, so it never reaches the next test.

#include "ads/AdProvider.h"
#include "toolkit/EngineLocal.h"

#include <functional>
#include <string>

namespace ec {

class RewardAdHook {
public:
    using Callback = std::function<void(bool)>;
    using Handler = std::function<void(Callback, const std::string&)>;

    static void Show(Callback action, const std::string& placeholder) {
        if (Handler& handler = *attached)
            handler(std::move(action), placeholder);
        else
            AdProvider::RequestRewarded(placeholder, std::move(action));
    }
    static void Attach(Handler handler) { *attached = std::move(handler); }

private:
    static inline EngineLocal<Handler> attached;
};

} // namespace ec
