#pragma once
// InputEvent: one change of the pointer or of a key, as sources (the window, a script, the autoplayer)
// queue them for the next input step. Pointer positions are pixels from the bottom left of the screen.
// Finger 0 is the mouse or the first touch; button 0 is the primary button (left mouse button, a finger).

#include "KeyCode.h"
#include "Math.h"

namespace ec {

enum class InputEventType { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Quit };

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    Vector2 position{0, 0};
    int button = 0;
    int fingerId = 0;
    KeyCode key = KeyCode::None;

    static InputEvent Down(Vector2 p, int button = 0) {
        return {InputEventType::PointerDown, p, button, 0, KeyCode::None};
    }
    static InputEvent Up(Vector2 p, int button = 0) {
        return {InputEventType::PointerUp, p, button, 0, KeyCode::None};
    }
    static InputEvent Move(Vector2 p) { return {InputEventType::PointerMove, p, 0, 0, KeyCode::None}; }
    static InputEvent KeyPress(KeyCode k) { return {InputEventType::KeyDown, {0, 0}, 0, 0, k}; }
    static InputEvent KeyRelease(KeyCode k) { return {InputEventType::KeyUp, {0, 0}, 0, 0, k}; }
};

} // namespace ec
