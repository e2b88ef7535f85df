#pragma once
// Input: the pointer, touches and keys as they stand in this frame. The engine's input step (Install adds
// it) calls Sample once per frame, which takes the events queued since the last step (by the window, by
// Push from code such as the autoplayer, and from sources such as a ScriptedInput) and updates the state.
// "Down" and "Up" queries are true in exactly one frame each; the held query is true from the down frame
// up to, not including, the up frame. A press and a release of the same button (or key) queued for the
// same step are spread over two frames: the events after the press wait for the next step, so even a
// scripted tap shorter than a frame is seen as pressed, then released. Positions are pixels from the bottom
// left of the screen. The mouse's left button acts as finger 0 of the touches.
//
// Everything is process-wide and usable without a window: tests push events or add a script and call
// Sample (or run engine frames after Install).

#include "InputEvent.h"
#include "InputSource.h"
#include "KeyCode.h"
#include "Touch.h"

#include <memory>
#include <vector>

namespace ec {

class Engine;
class SwipeDetector;

class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // (x, y, 0) in pixels from the bottom left.
    static Vector3 mousePosition();
    static Vector2 mouseDelta();

    static int touchCount();
    // Throws std::out_of_range for an index not below touchCount().
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // ---- feeding ---------------------------------------------------------------------------------------
    // Queues an event for the next input step.
    static void Push(const InputEvent& e);
    static void AddSource(std::shared_ptr<InputSource> source);
    static void ClearSources();
    // One input step at this game time (seconds).
    static void Sample(double gameTime);
    // Clears the state, the queue and the sources, and adds the input step to the engine (which samples at
    // Time::timeAsDouble()). Only the step of the latest Install samples.
    static void Install(Engine& engine);
    // Clears the state, the queue and the sources.
    static void Reset();

    // The swipe detector fed by every input step.
    static SwipeDetector& Swipes();
};

} // namespace ec
