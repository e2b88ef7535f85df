/*
 * Keeps one process-wide input state and advances it a step at a time from a queue of events. Each
 * step polls the sources, puts their events behind those already pushed, clears the one-frame
 * flags and applies events from the front until one has to wait. The pointer delta, the touch list
 * and the swipe detector's input are then derived from the result. The query functions read that
 * state, so their answers hold until the next step or a reset.
 */
#include "Input.h"

#include "Engine.h"
#include "SwipeDetector.h"
#include "Time.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace ec {

namespace {
struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct State {
    Button mouse[3];
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    std::vector<KeyCode> keysHeld;
    std::vector<KeyCode> keysDown;
    std::vector<KeyCode> keysUp;
    std::vector<Touch> touches;
    std::deque<InputEvent> queue;
    std::vector<std::shared_ptr<InputSource>> sources;
    SwipeDetector swipes;
};

State& S() {
    static State state;
    return state;
}

bool Has(const std::vector<KeyCode>& v, KeyCode k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}

bool ValidButton(int b) {
    return b >= 0 && b < 3;
}

// Applies one event; false when it has to wait for the next step (it would undo a change of this step).
bool Apply(State& s, const InputEvent& e) {
    // A refused event must leave the state untouched, because Sample keeps it at the front and
    // offers it again next step; so the pointer cases check before they move the position. With
    // press, release, press queued for one button, three steps take one event each.
    switch (e.type) {
    case InputEventType::PointerDown: {
        if (!ValidButton(e.button))
            return true;
        Button& b = s.mouse[e.button];
        if (b.up)
            return false;
        s.position = e.position;
        // A second press while the button is held just moves the pointer and raises no new down
        // flag.
        if (!b.held)
            b.held = b.down = true;
        return true;
    }
    case InputEventType::PointerUp: {
        if (!ValidButton(e.button))
            return true;
        Button& b = s.mouse[e.button];
        if (b.down)
            return false;
        s.position = e.position;
        if (b.held) {
            b.held = false;
            b.up = true;
        }
        return true;
    }
    case InputEventType::PointerMove:
        s.position = e.position;
        return true;
    case InputEventType::KeyDown:
        if (Has(s.keysUp, e.key))
            return false;
        if (!Has(s.keysHeld, e.key)) {
            s.keysHeld.push_back(e.key);
            s.keysDown.push_back(e.key);
        }
        return true;
    case InputEventType::KeyUp:
        if (Has(s.keysDown, e.key))
            return false;
        if (Has(s.keysHeld, e.key)) {
            s.keysHeld.erase(std::find(s.keysHeld.begin(), s.keysHeld.end(), e.key));
            s.keysUp.push_back(e.key);
        }
        return true;
    case InputEventType::Quit:
        return true;
    }
    return true;
}
} // namespace

bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().mouse[b].down;
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().mouse[b].held;
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().mouse[b].up;
}
Vector3 Input::mousePosition() {
    return {S().position.x, S().position.y, 0};
}
Vector2 Input::mouseDelta() {
    return S().delta;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Input.GetTouch: no touch " + std::to_string(index) + " (touchCount is " +
                                std::to_string(t.size()) + ")");
    return t[index];
}

const std::vector<Touch>& Input::touches() {
    return S().touches;
}

bool Input::GetKeyDown(KeyCode k) {
    return Has(S().keysDown, k);
}
bool Input::GetKey(KeyCode k) {
    return Has(S().keysHeld, k);
}
bool Input::GetKeyUp(KeyCode k) {
    return Has(S().keysUp, k);
}
bool Input::anyKey() {
    return !S().keysHeld.empty() || S().mouse[0].held || S().mouse[1].held || S().mouse[2].held;
}
bool Input::anyKeyDown() {
    return !S().keysDown.empty() || S().mouse[0].down || S().mouse[1].down || S().mouse[2].down;
}

void Input::Push(const InputEvent& e) {
    S().queue.push_back(e);
}

void Input::AddSource(std::shared_ptr<InputSource> source) {
    if (source)
        S().sources.push_back(std::move(source));
}

void Input::ClearSources() {
    S().sources.clear();
}

void Input::Sample(double gameTime) {
    State& s = S();
    std::vector<InputEvent> due;
    // Events of several sources are queued in the order the sources were added, not merged by
    // time.
    for (auto& src : s.sources)
        src->Poll(gameTime, due);
    s.queue.insert(s.queue.end(), due.begin(), due.end());

    // This must come before the loop: Apply refuses events because of these flags, and with them
    // clear the front event is always accepted, so the queue cannot get stuck.
    for (Button& b : s.mouse)
        b.down = b.up = false;
    s.keysDown.clear();
    s.keysUp.clear();
    Vector2 before = s.position;
    while (!s.queue.empty() && Apply(s, s.queue.front()))
        s.queue.pop_front();
    // Net movement over the step: x going from 10 to 14 and back to 12 gives 2, not 6.
    s.delta = s.position - before;

    s.touches.clear();
    const Button& primary = s.mouse[0];
    // In the release step held is already false, so up is tested too; without it the touch would
    // vanish without an Ended phase.
    if (primary.held || primary.up) {
        Touch t;
        t.position = s.position;
        t.deltaPosition = s.delta;
        t.phase = primary.down                         ? TouchPhase::Began
                  : primary.up                         ? TouchPhase::Ended
                  : (s.delta.x != 0 || s.delta.y != 0) ? TouchPhase::Moved
                                                       : TouchPhase::Stationary;
        s.touches.push_back(t);
    }
    s.swipes.Update(primary.down, primary.up, s.position, gameTime);
}

void Input::Reset() {
    State& s = S();
    // The State object itself stays in place, so references from touches() and Swipes() remain
    // valid but see fresh contents.
    s = State{};
}

void Input::Install(Engine& engine) {
    // Only the latest installation samples, so installing again (a new run, a test) never samples twice.
    static int generation = 0;
    // Each sampler keeps its own number. After a second Install the first holds 1 while generation
    // is 2, so it does nothing when called.
    int mine = ++generation;
    Reset();
    engine.AddInputSampler([mine] {
        if (mine == generation)
            Input::Sample(Time::timeAsDouble());
    });
}

SwipeDetector& Input::Swipes() {
    return S().swipes;
}

} // namespace ec
