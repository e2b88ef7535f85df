/*
 * Converts pointer events from window to viewport pixels and drops a press outside the viewport
 * along with its release, pairing the two through one bit per button.
 */
#include "ViewportPointer.h"

namespace ec {

std::optional<InputEvent> ViewportPointer::Map(InputEvent e) {
    const bool pointer = e.type == InputEventType::PointerDown || e.type == InputEventType::PointerUp ||
                         e.type == InputEventType::PointerMove;
    if (!pointer)
        return e;
    e.position = viewport.FromDrawable(e.position);
    if (e.type == InputEventType::PointerMove)
        return e;
    // The range test keeps the shift defined: a 32-bit value cannot be shifted by 32 or more.
    const uint32_t bit = e.button >= 0 && e.button < 32 ? 1u << e.button : 0u;
    if (e.type == InputEventType::PointerDown) {
        if (!viewport.Contains(e.position))
            return std::nullopt;
        pressed |= bit;
        return e;
    }
    if ((pressed & bit) == 0)
        return std::nullopt;
    pressed &= ~bit;
    return e;
}

} // namespace ec
