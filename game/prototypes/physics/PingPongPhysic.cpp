/*
 * Moves a target out and home again as a small state machine: Execute leaves None for Ping, and
 * Update advances progress, turns to Pong at the half and returns to None. The aiming methods only
 * set distance and direction before going through Execute.
 */
#include "prototypes/physics/PingPongPhysic.h"

#include "Camera.h"
#include "Input.h"
#include "Physics.h"
#include "toolkit/DLog.h"

#include <fmt/format.h>

namespace ec {

// Creates the event on first access, so an unused one costs only a null pointer; with isDebug,
// later accesses are logged.
MulticastEvent<>& PingPongPhysic::Access(std::unique_ptr<MulticastEvent<>>& slot, const char* name) {
    if (!slot)
        slot = std::make_unique<MulticastEvent<>>();
    else if (isDebug)
        DLog::D<PingPongPhysic>(fmt::format("Event {} is called", name), debugColor);
    return *slot;
}

void PingPongPhysic::Execute() {
    // The rest position is read only at rest; reading it during a push would move the home point
    // to wherever the target happened to be.
    if (state == State::None) {
        if (targetTr)
            idleLocalPos = targetTr->LocalPosition();
        progress = 0;
        state = State::Ping;
    } else if (isQueueExectution) {
        isExecutionQueued = true;
    }
}

void PingPongPhysic::ExecuteTargetPosition(Vector3 pos) {
    if (!targetTr)
        return;
    const Vector3 push =
        state == State::None ? pos - targetTr->Position() : targetTr->Position() - idleLocalPos;
    distance = Vec3::Magnitude(push);
    // A target already at the point keeps its direction: normalising a zero vector would give NaN.
    if (distance > 0)
        direction = push / distance;
    Execute();
}

void PingPongPhysic::ExecuteRaycast() {
    Camera* camera = Camera::main();
    if (!camera)
        return;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit, raycastDistance,
                          raycastLayer))
        return;
    ExecuteTargetPosition(hit.point);
    // Without a target the call above returns early, so this one starts the cycle, which still
    // raises its events.
    Execute();
}

void PingPongPhysic::Place(float factor) {
    if (targetTr)
        targetTr->SetLocalPosition(idleLocalPos + direction * distance * factor);
}

void PingPongPhysic::Update() {
    if (state == State::None)
        return;
    const float p = progress + Time::deltaTime() / time;
    if (state == State::Ping) {
        if (p < 0.5f) {
            progress = p;
            Place(moveCurve.Evaluate(p));
            return;
        }
        progress = 0.5f;
        // Raised while the state is still Ping, so a handler that calls Execute can only queue a
        // push, not restart this one.
        OnMaxReachedEvent().Invoke();
        state = State::Pong;
        Place(1);
        return;
    }
    if (p < 1) {
        progress = p;
        Place(moveCurve.Evaluate(p));
        return;
    }
    state = State::None;
    OnStoppedEvent().Invoke();
    progress = 0;
    // The target must be home before a queued push starts, because Execute takes its current
    // position as the new rest position.
    Place(0);
    if (isExecutionQueued) {
        isExecutionQueued = false;
        Execute();
    }
}

} // namespace ec
