/*
 * Subscribes to the swipe detector once during set-up, passes each swipe to OnSwipe for tracing,
 * and unsubscribes on destruction. A listenerId of 0 means not subscribed, which keeps a repeated
 * set-up from adding a second listener.
 */
#include "toolkit/SwipeSystem.h"

#include "Input.h"

namespace ec {

void SwipeSystem::Initialize() {
    if (listenerId == 0) {
        // The callback holds a Ref instead of a bare this, so a swipe arriving after the component
        // has gone is ignored.
        Ref<SwipeSystem> self = this;
        listenerId = Input::Swipes().AddListener([self](SwipeDirection direction, Vector2 velocity) {
            if (SwipeSystem* s = self.Get())
                s->OnSwipe(direction, velocity);
        });
    }
    SetEnabled(true);
}

void SwipeSystem::OnDestroy() {
    // A duplicate that never ran its set-up still has 0 here and has nothing to remove.
    if (listenerId != 0)
        Input::Swipes().RemoveListener(listenerId);
    listenerId = 0;
}

void SwipeSystem::OnSwipe(SwipeDirection direction, Vector2 velocity) {
    if (isListeningSwipes && isDebug)
        DLog::D<SwipeSystem>(fmt::format("SwipeSystem.DebugEnabled dir:{} vel:({:.2f}, {:.2f})",
                                         SwipeDirectionName(direction), velocity.x, velocity.y));
}

} // namespace ec
