/*
 * Recognises swipes from per-frame pointer state. Update remembers where and when a press began
 * and, on release, tests the straight line and the time taken against the two thresholds before
 * telling the listeners. The last direction and velocity survive only until the next Update or
 * Reset.
 */
#include "SwipeDetector.h"

#include <algorithm>
#include <cmath>

namespace ec {

const char* SwipeDirectionName(SwipeDirection d) {
    switch (d) {
    case SwipeDirection::None:
        return "None";
    case SwipeDirection::Up:
        return "Up";
    case SwipeDirection::Down:
        return "Down";
    case SwipeDirection::Left:
        return "Left";
    case SwipeDirection::Right:
        return "Right";
    case SwipeDirection::UpLeft:
        return "UpLeft";
    case SwipeDirection::UpRight:
        return "UpRight";
    case SwipeDirection::DownLeft:
        return "DownLeft";
    case SwipeDirection::DownRight:
        return "DownRight";
    }
    return "None";
}

SwipeDirection SwipeDetector::DirectionOf(Vector2 d) {
    if (d.x == 0 && d.y == 0)
        return SwipeDirection::None;
    float deg = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // atan2 gives -180 to 180; a negative angle would make a negative index below.
    if (deg < 0)
        deg += 360;
    static const SwipeDirection sectors[8] = {
        SwipeDirection::Right, SwipeDirection::UpRight,  SwipeDirection::Up,   SwipeDirection::UpLeft,
        SwipeDirection::Left,  SwipeDirection::DownLeft, SwipeDirection::Down, SwipeDirection::DownRight};
    // Adding half a sector centres each one on its direction: 30 degrees gives 52.5 / 45, index 1,
    // UpRight; 350 gives 372.5 / 45, index 8, which wraps to 0, Right.
    int i = static_cast<int>(std::floor((deg + 22.5f) / 45.0f)) % 8;
    return sectors[i];
}

void SwipeDetector::Update(bool pressed, bool released, Vector2 position, double time) {
    lastDirection = SwipeDirection::None;
    lastVelocity = {0, 0};
    if (pressed) {
        tracking = true;
        start = position;
        startTime = time;
    }
    if (!released || !tracking)
        return;
    // Cleared before the thresholds are tested, so a failed swipe also needs a new press.
    tracking = false;
    Vector2 delta = position - start;
    double duration = time - startTime;
    if (glm::length(delta) < minDistance || duration > maxDuration)
        return;
    lastDirection = DirectionOf(delta);
    // The floor of 1 ms prevents a division by zero when press and release share a clock reading.
    lastVelocity = delta / static_cast<float>(std::max(duration, 1e-3));
    // A copy: a listener may add or remove listeners.
    auto current = listeners;
    for (auto& [id, fn] : current)
        fn(lastDirection, lastVelocity);
}

// Forgets a press in progress, so its release reports nothing; listeners stay registered.
void SwipeDetector::Reset() {
    tracking = false;
    lastDirection = SwipeDirection::None;
    lastVelocity = {0, 0};
}

int SwipeDetector::AddListener(Listener fn) {
    listeners.emplace_back(nextId, std::move(fn));
    return nextId++;
}

void SwipeDetector::RemoveListener(int id) {
    listeners.erase(
        std::remove_if(listeners.begin(), listeners.end(), [&](auto& p) { return p.first == id; }),
        listeners.end());
}

} // namespace ec
