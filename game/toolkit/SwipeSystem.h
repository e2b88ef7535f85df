#pragma once
// SwipeSystem: listens to the platform's swipe detector (Input::Swipes) from its set-up on and traces each
// swipe, "SwipeSystem.DebugEnabled dir:<direction> vel:(<x>, <y>)", while isListeningSwipes and its debug
// switch are on. Nothing else happens with the swipes. A second instance removes itself with the duplicate
// line.

#include "SwipeDetector.h"
#include "toolkit/DLog.h"
#include "toolkit/SingletonBehaviour.h"

namespace ec {

class SwipeSystem : public SingletonBehaviour<SwipeSystem> {
    EC_COMPONENT(SwipeSystem, SingletonBehaviour<SwipeSystem>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    bool isListeningSwipes = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("isListeningSwipes", isListeningSwipes);
    }

    void OnSwipe(SwipeDirection direction, Vector2 velocity);

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    int listenerId = 0;
};

} // namespace ec
