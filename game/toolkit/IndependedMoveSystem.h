#pragma once
// IndependedMoveSystem: moves and turns other objects' transforms over time, so that the moved objects run
// no code of their own. A caller files a request (a timed move or turn in world or parent space, a move at
// a speed, a path of nodes, or a polyline travelled again and again); the system advances every open
// request once per frame and runs the request's end callback when it is done.
//
// Each kind of request has its own list holding at most one request per target: filing a kind again for
// the same target overwrites that request in place (start re-read from the target, time back to zero, the
// old callback dropped). The lists run every frame in this order: moves, turns, paths, repeated travel,
// local moves, local turns; a record removed during the pass does not make the pass skip the next one,
// and a request filed by a callback is processed in the same pass.
//
// Timing of a timed request: the end pose is set in the frame in which the accumulated time reaches the
// duration, and the callback runs one frame later (a duration of 0 runs it in the first frame, unmoved).
// A target that disappears drops its request without a callback. Callbacks run inside the per-frame pass;
// one that throws is logged and the pass goes on.

#include "AnimationCurve.h"
#include "Engine.h"
#include "toolkit/SingletonBehaviour.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ec {

class IndependedMoveSystem : public SingletonBehaviour<IndependedMoveSystem> {
    EC_COMPONENT(IndependedMoveSystem, SingletonBehaviour<IndependedMoveSystem>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};

    using Action = std::function<void()>;

    struct MoveData {
        Ref<Transform> target;
        Vector3 start{0};
        Vector3 end{0};
        float duration = 0; // seconds
        float elapsed = 0;  // seconds
        bool isSmooth = false;
        Action actionOnEnd;
    };
    // The same record in the parent's space (local position).
    struct LocalMoveData : MoveData {};

    struct RotationData {
        Ref<Transform> target;
        Quaternion startRotation{1, 0, 0, 0};
        Quaternion targetRotation{1, 0, 0, 0};
        float duration = 0;
        float elapsed = 0;
        bool isSmooth = false;
        Action actionOnEnd;
    };
    // The same record in the parent's space (local rotation).
    struct LocalRotationData : RotationData {};

    struct PathData {
        Ref<Transform> target;
        int32_t currentPointId = 1;  // the point being walked to
        std::vector<Vector3> points; // the target's position at the call, then the nodes' positions then
        float rotationSpeed = 0;     // factor per second of the turn towards the walking direction
        float moveSpeed = 0;         // units per second
        Action actionOnEnd;
        bool isRotateX = false; // turn about every axis, not only the vertical one
        bool isRotate = false;
    };

    struct RepeativeMoveData {
        Ref<Transform> target;
        Vector2 randomTimeRepeat{0}; // x minimum, y maximum, seconds
        float duration = 0;          // of one travel along the polyline
        float elapsed = 0;           // since the start of the cycle
        float rolledRepeat = 0;      // length of this cycle, travel included
        float rotationSpeed = 0;
        bool isSmooth = false;
        bool isAlsoRotate = false;
        float fullPathLength = 0;
        std::vector<Vector3> path;
        Action actionOnEnd; // runs at each restart
    };

    // Open requests, one list per kind. Runtime state only: callbacks and targets are not scene data.
    std::vector<MoveData> moveRequests;
    // Easing of every request whose smoothing flag is on (normalised time in, normalised progress out).
    AnimationCurve smoothCurve{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
    std::vector<RotationData> rotationRequests;
    std::vector<PathData> pathRequests;
    std::vector<RepeativeMoveData> repeativeMoveData;
    std::vector<LocalMoveData> localMoveRequests;
    std::vector<LocalRotationData> localRotationRequests;

    template <class V>
    void Reflect(V& v) {
        v.Field("smoothCurve", smoothCurve);
    }

    // Every operation with an absent target does nothing.
    // From the current world position to `position` in `duration` seconds.
    void Move(Ref<Transform> target, Vector3 position, float duration, bool isSmooth,
              Action actionOnEnd = {});
    // As Move, with the duration the current distance takes at `speed` units per second; a speed of 0 or
    // less is refused with an error line.
    void MoveWithSpeed(Ref<Transform> target, Vector3 position, float speed, bool isSmooth,
                       Action actionOnEnd = {});
    // From the current world rotation to `targetRotation` in `duration` seconds, the short way round.
    void Rotate(Ref<Transform> target, Quaternion targetRotation, float duration, bool isSmooth,
                Action actionOnEnd = {});
    void MoveLocal(Ref<Transform> target, Vector3 position, float duration, bool isSmooth,
                   Action actionOnEnd = {});
    void LocalRotate(Ref<Transform> target, Quaternion targetRotation, float duration, bool isSmooth,
                     Action actionOnEnd = {});
    // Walks the positions the path's nodes have now, one after another at moveSpeed, covering at most one
    // point per frame; turns towards the walking direction when isRotate (about the vertical axis only
    // unless isRotateX). A moveSpeed of 0 or less files nothing. The callback runs in the frame in which the
    // last point is reached.
    void GoPath(Ref<Transform> target, const std::vector<Ref<Transform>>& path, float moveSpeed,
                float rotationSpeed, bool isRotateX, bool isRotate, Action actionOnEnd = {});
    // Travels the polyline in `duration` seconds, rests at its end until a cycle of a random length between
    // the bounds of randomTimeRepeat (travel included) is over, jumps back to the first point and runs the
    // callback; forever. Needs one point, two with isAlsoRotate (refused with an error line otherwise).
    void DoRepeativeMove(Ref<Transform> target, std::vector<Vector3> path, float duration,
                         Vector2 randomTimeRepeat, bool isSmooth, bool isAlsoRotate, float rotationSpeed,
                         Action actionOnEnd = {});
    // Makes tr a child of target, placed on it with no local rotation. Not a request.
    void Attach(Ref<Transform> tr, Ref<Transform> target);

protected:
    void Update() override;

private:
    void Initialize() override;

    template <class R>
    static R& FileRequest(std::vector<R>& list, const Ref<Transform>& target);
    template <class R, class Apply>
    void AdvanceTimed(std::vector<R>& list, float dt, Apply apply);
    void AdvancePaths(float dt);
    void AdvanceRepeativeMoves(float dt);
    float Ease(bool isSmooth, float t) const;
    void RunCallback(const Action& action);
    static void PlaceAtStart(RepeativeMoveData& data);
};

} // namespace ec
