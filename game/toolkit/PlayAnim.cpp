/*
 * Subscribes to clicks at Start; the animator and parameterName are read anew at each click, and
 * going through a Ref makes a click after this component is gone do nothing.
 */
#include "toolkit/PlayAnim.h"

#include "Animator.h"
#include "EventTrigger.h"

namespace ec {

void PlayAnim::Start() {
    auto* relay = gameObject().GetComponent<EventTrigger>();
    if (!relay)
        relay = &gameObject().AddComponent<EventTrigger>();
    Ref<PlayAnim> self(this);
    relay->AddListener(EventTriggerType::PointerClick, [self](const PointerEventData&) {
        if (PlayAnim* p = self.Get())
            if (auto* animator = p->gameObject().GetComponent<Animator>())
                animator->SetTrigger(p->parameterName);
    });
}

} // namespace ec
