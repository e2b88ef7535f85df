#pragma once
// EventTrigger: relays the pointer events of its object to listeners: a list of entries, each pairing an
// event kind with an event whose listeners (run-time or persistent calls from scene data) run when the
// object receives that kind of event. Code adds a listener with AddListener(kind, fn).

#include "CanvasEvent.h"
#include "FieldTraits.h"
#include "PointerHandlers.h"

#include <vector>

namespace ec {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag
};

template <>
struct EnumNames<EventTriggerType> {
    static constexpr std::array<std::pair<int, const char*>, 8> values{{{0, "PointerEnter"},
                                                                        {1, "PointerExit"},
                                                                        {2, "PointerDown"},
                                                                        {3, "PointerUp"},
                                                                        {4, "PointerClick"},
                                                                        {5, "BeginDrag"},
                                                                        {6, "Drag"},
                                                                        {7, "EndDrag"}}};
};

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    EC_COMPONENT(EventTrigger, Behaviour)

    using PointerEvent = CanvasEvent<const PointerEventData&>;
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        PointerEvent callback;
        template <class V>
        void Reflect(V& v) {
            v.Field("eventID", eventID);
            v.Field("callback", callback);
        }
    };

    std::vector<Entry> triggers;

    template <class V>
    void Reflect(V& v) {
        v.Field("triggers", triggers);
    }

    // Adds a listener to the entry of this kind (making the entry when there is none).
    PointerEvent::ListenerId AddListener(EventTriggerType kind, PointerEvent::Listener fn);

    void OnPointerEnter(PointerEventData& e) override { Raise(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Raise(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }

private:
    void Raise(EventTriggerType kind, const PointerEventData& e);
};

} // namespace ec
