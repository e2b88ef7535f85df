/*
 * Adding a listener finds or makes the entry for its event kind; raising a kind runs the entries
 * that match it.
 */
#include "EventTrigger.h"

namespace ec {

EventTrigger::PointerEvent::ListenerId EventTrigger::AddListener(EventTriggerType kind,
                                                                 PointerEvent::Listener fn) {
    // Only the first entry of a kind gets the listener, while Raise runs duplicates too.
    for (auto& t : triggers)
        if (t.eventID == kind)
            return t.callback.AddListener(std::move(fn));
    triggers.push_back({kind, {}});
    return triggers.back().callback.AddListener(std::move(fn));
}

void EventTrigger::Raise(EventTriggerType kind, const PointerEventData& e) {
    // Index loop: a listener may add entries.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == kind)
            triggers[i].callback.InvokeFrom(this, e);
}

} // namespace ec
