#pragma once
// PingPongPhysic: pushes a node out along `direction` and back again over `time` seconds, its offset
// shaped by moveCurve (progress 0..1 in, offset factor out): out during the first half (Ping), back during
// the second (Pong). It raises OnMaxReachedEvent at the far end and OnStoppedEvent when home again; a push
// asked for during a push is queued (one at most) with isQueueExectution.

#include "AnimationCurve.h"
#include "Engine.h"
#include "economy/MulticastEvent.h"

#include <array>
#include <memory>
#include <utility>

namespace ec {

class PingPongPhysic : public Behaviour {
    EC_COMPONENT(PingPongPhysic, Behaviour)

    enum class State { None = 0, Ping = 1, Pong = 2 };

    bool isDebug = false;
    Color debugColor{0, 1, 0, 1};
    Ref<Transform> targetTr;
    float time = 1;
    float distance = 3;
    Vector3 direction{0, 0, 1};
    AnimationCurve moveCurve;
    bool isQueueExectution = true;
    float raycastDistance = 100;
    uint32_t raycastLayer = 1;
    float progress = 0;
    State state = State::None;

    template <class V>
    void Reflect(V& v) {
        v.Field("isDebug", isDebug);
        v.Field("debugColor", debugColor);
        v.Field("targetTr", targetTr);
        v.Field("time", time);
        v.Field("distance", distance);
        v.Field("direction", direction);
        v.Field("moveCurve", moveCurve);
        v.Field("isQueueExectution", isQueueExectution);
        v.Field("raycastDistance", raycastDistance);
        v.Field("raycastLayer", raycastLayer);
        v.Field("progress", progress);
        v.Field("state", state);
        v.Method("Execute", &PingPongPhysic::Execute);
        v.Method("TestExecute", &PingPongPhysic::TestExecute);
        v.Method("ExecuteRaycast", &PingPongPhysic::ExecuteRaycast);
    }

    MulticastEvent<>& OnMaxReachedEvent() { return Access(onMaxReachedEvent, "OnMaxReachedEvent"); }
    MulticastEvent<>& OnStoppedEvent() { return Access(onStoppedEvent, "OnStoppedEvent"); }

    // Starts a push from where the target rests, or queues one during a push.
    void Execute();
    void TestExecute() { Execute(); }
    // Aims the push at pos (while at rest; during a push, along the way travelled so far) and executes.
    void ExecuteTargetPosition(Vector3 pos);
    // Aims at the point under the pointer and executes twice: a push and, when queueing, a second one.
    void ExecuteRaycast();

    bool IsExecutionQueued() const { return isExecutionQueued; }

protected:
    void Update() override;

private:
    Vector3 idleLocalPos{0, 0, 0};
    bool isExecutionQueued = false;
    std::unique_ptr<MulticastEvent<>> onMaxReachedEvent;
    std::unique_ptr<MulticastEvent<>> onStoppedEvent;

    MulticastEvent<>& Access(std::unique_ptr<MulticastEvent<>>& slot, const char* name);
    void Place(float factor);
};

template <>
struct EnumNames<PingPongPhysic::State> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "None"}, {1, "Ping"}, {2, "Pong"}}};
};

} // namespace ec
