#pragma once
// SwipeDetector: turns a press, a drag and a release of the primary pointer into a swipe with a direction
// and a velocity. A swipe is reported when the pointer is released at least minDistance pixels from where
// it went down, at most maxDuration seconds after the press; its direction is the nearest of the eight
// compass directions to the straight line from press to release (each covers 45 degrees: Right around 0,
// UpRight around 45, Up around 90 and so on, measured in screen pixels with y up); its velocity is that
// line divided by the duration, in pixels per second. The detector of the input step is Input::Swipes();
// listeners run inside the input step, before the frame's Update hooks.

#include "Math.h"

#include <functional>
#include <utility>
#include <vector>

namespace ec {

enum class SwipeDirection { None = 0, Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight };

const char* SwipeDirectionName(SwipeDirection d);

class SwipeDetector {
public:
    using Listener = std::function<void(SwipeDirection, Vector2 velocity)>;

    float minDistance = 50;   // pixels
    float maxDuration = 1.0f; // seconds

    // Feeds one frame of the primary pointer.
    void Update(bool pressedThisFrame, bool releasedThisFrame, Vector2 position, double time);
    void Reset();

    // The swipe of this frame; None when there was none.
    SwipeDirection LastDirection() const { return lastDirection; }
    Vector2 LastVelocity() const { return lastVelocity; }

    // Returns an id for RemoveListener.
    int AddListener(Listener fn);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners.clear(); }

    // The compass direction of a movement; None for no movement.
    static SwipeDirection DirectionOf(Vector2 delta);

private:
    bool tracking = false;
    Vector2 start{0, 0};
    double startTime = 0;
    SwipeDirection lastDirection = SwipeDirection::None;
    Vector2 lastVelocity{0, 0};
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
};

} // namespace ec
