/*
 * Moves and turns transforms over time on behalf of callers that only file a request. Each kind of
 * motion has its own list with at most one record per target, so filing again replaces the running
 * motion, while different kinds can run on one target together. Update advances the lists in a
 * fixed order. A record whose target is gone is dropped without its callback; a finished timed or
 * path record is removed first and its callback run afterwards, so the callback can file new
 * requests.
 */
#include "toolkit/IndependedMoveSystem.h"

#include "Log.h"
#include "Random.h"

namespace ec {

namespace {
// A path point closer than this (squared distance) counts as reached and is snapped onto.
constexpr float kReachedSqr = 0.001f;

float PathLength(const std::vector<Vector3>& path) {
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i)
        length += Vec3::Distance(path[i - 1], path[i]);
    return length;
}

// The point `distance` along the polyline; its last point from the total length on.
Vector3 PointAtDistance(const std::vector<Vector3>& path, float distance) {
    float before = 0;
    // `before` never exceeds `distance` here, so a zero-length segment fails the test and is not
    // divided by. Along (0,0,0), (3,0,0), (3,4,0) a distance of 5 passes the first segment and
    // gives (5 - 3) / 4 = 0.5 of the second: (3,2,0).
    for (size_t i = 1; i < path.size(); ++i) {
        float segment = Vec3::Distance(path[i - 1], path[i]);
        if (before + segment > distance)
            return path[i - 1] + (path[i] - path[i - 1]) * ((distance - before) / segment);
        before += segment;
    }
    return path.back();
}

// Part of the way (factor clamped to 0..1) from `rotation` towards looking along `direction` with world
// up. A zero direction has no rotation to look along, so the rotation stays.
Quaternion TurnedTowards(Quaternion rotation, Vector3 direction, float factor) {
    if (Vec3::Magnitude(direction) < 1e-6f)
        return rotation;
    Quaternion look = Quat::LookRotation(direction, Vec3::up); // normalises the direction itself
    return Quat::Lerp(rotation, look, Mathf::Clamp01(factor));
}
} // namespace

// Pending requests are discarded without running their callbacks.
void IndependedMoveSystem::Initialize() {
    moveRequests.clear();
    rotationRequests.clear();
    pathRequests.clear();
    repeativeMoveData.clear();
    localMoveRequests.clear();
    localRotationRequests.clear();
    SetEnabled(true);
}

template <class R>
R& IndependedMoveSystem::FileRequest(std::vector<R>& list, const Ref<Transform>& target) {
    // A found record still holds its old values, and the callers overwrite it whole, so the
    // replaced request's callback never runs. The returned reference is valid only until the list
    // next grows or shrinks.
    for (R& r : list)
        if (r.target == target)
            return r;
    R& added = list.emplace_back();
    added.target = target;
    return added;
}

void IndependedMoveSystem::Move(Ref<Transform> target, Vector3 position, float duration, bool isSmooth,
                                Action actionOnEnd) {
    if (!target)
        return;
    MoveData& r = FileRequest(moveRequests, target);
    // The start pose is captured now, not at the first step, and the motion then interpolates
    // between two fixed points.
    r = {target, target->Position(), position, duration, 0, isSmooth, std::move(actionOnEnd)};
}

void IndependedMoveSystem::MoveWithSpeed(Ref<Transform> target, Vector3 position, float speed, bool isSmooth,
                                         Action actionOnEnd) {
    if (!target)
        return;
    // Refused before anything is filed, so a motion already running for the target carries on and
    // the new callback is dropped.
    if (speed <= 0) {
        Log::Error("Cant move with 0 or negative speed");
        return;
    }
    // Speed becomes a duration once, from the present distance: 6 units at speed 2 take 3 seconds.
    Move(target, position, Vec3::Distance(target->Position(), position) / speed, isSmooth,
         std::move(actionOnEnd));
}

void IndependedMoveSystem::Rotate(Ref<Transform> target, Quaternion targetRotation, float duration,
                                  bool isSmooth, Action actionOnEnd) {
    if (!target)
        return;
    RotationData& r = FileRequest(rotationRequests, target);
    r = {target, target->Rotation(), targetRotation, duration, 0, isSmooth, std::move(actionOnEnd)};
}

void IndependedMoveSystem::MoveLocal(Ref<Transform> target, Vector3 position, float duration, bool isSmooth,
                                     Action actionOnEnd) {
    if (!target)
        return;
    LocalMoveData& r = FileRequest(localMoveRequests, target);
    // Start and end are in the parent's space, so a parent that moves meanwhile carries the target
    // along. The inner braces fill the inherited part of the record.
    r = {{target, target->LocalPosition(), position, duration, 0, isSmooth, std::move(actionOnEnd)}};
}

void IndependedMoveSystem::LocalRotate(Ref<Transform> target, Quaternion targetRotation, float duration,
                                       bool isSmooth, Action actionOnEnd) {
    if (!target)
        return;
    LocalRotationData& r = FileRequest(localRotationRequests, target);
    r = {{target, target->LocalRotation(), targetRotation, duration, 0, isSmooth, std::move(actionOnEnd)}};
}

void IndependedMoveSystem::GoPath(Ref<Transform> target, const std::vector<Ref<Transform>>& path,
                                  float moveSpeed, float rotationSpeed, bool isRotateX, bool isRotate,
                                  Action actionOnEnd) {
    if (!target || moveSpeed <= 0)
        return;
    // The target's own position is point 0, which is why the walk starts at point 1. Node
    // positions are copied here, so nodes that move later do not bend the path.
    std::vector<Vector3> points{target->Position()};
    for (const Ref<Transform>& node : path)
        points.push_back(node->Position());
    PathData& r = FileRequest(pathRequests, target);
    r = {target, 1, std::move(points), rotationSpeed, moveSpeed, std::move(actionOnEnd), isRotateX, isRotate};
}

void IndependedMoveSystem::DoRepeativeMove(Ref<Transform> target, std::vector<Vector3> path, float duration,
                                           Vector2 randomTimeRepeat, bool isSmooth, bool isAlsoRotate,
                                           float rotationSpeed, Action actionOnEnd) {
    if (!target)
        return;
    // PlaceAtStart reads path[1] when turning and PointAtDistance needs a last point, so this
    // check guards both.
    if (path.size() < (isAlsoRotate ? 2u : 1u)) {
        Log::Errorf("DoRepeativeMove of {}: the path has {} point(s); it needs {}", target->gameObject().name,
                    path.size(), isAlsoRotate ? "two to turn along" : "one");
        return;
    }
    RepeativeMoveData& r = FileRequest(repeativeMoveData, target);
    // Measured before the path is moved into the record below.
    float length = PathLength(path);
    r = {target,
         randomTimeRepeat,
         duration,
         0,
         Random::Range(randomTimeRepeat.x, randomTimeRepeat.y),
         rotationSpeed,
         isSmooth,
         isAlsoRotate,
         length,
         std::move(path),
         std::move(actionOnEnd)};
    // The target jumps to the first point within this call, without waiting for Update.
    PlaceAtStart(r);
}

void IndependedMoveSystem::Attach(Ref<Transform> tr, Ref<Transform> target) {
    if (!tr || !target)
        return;
    tr->SetParent(target.Get());
    // Written after the parent change because a local pose is relative to the parent: zero offset
    // and identity rotation put tr exactly onto the target.
    tr->SetLocalPositionAndRotation(Vector3(0), Quat::Identity());
}

void IndependedMoveSystem::PlaceAtStart(RepeativeMoveData& data) {
    Transform& tr = *data.target;
    tr.SetPosition(data.path[0]);
    data.elapsed = 0;
    // If the first two points coincide there is no direction to face, and the rotation stays as it
    // is.
    if (data.isAlsoRotate && Vec3::Magnitude(data.path[1] - data.path[0]) > 1e-6f)
        tr.SetRotation(Quat::LookRotation(data.path[1] - data.path[0], Vec3::up));
}

// ---- the per-frame pass
// -------------------------------------------------------------------------------------

void IndependedMoveSystem::Update() {
    // When a target sits in several lists, the later write to the same part of its pose stands: a
    // local move, for example, overrides a world move of the same frame.
    float dt = Time::deltaTime();
    AdvanceTimed(moveRequests, dt,
                 [](MoveData& r, float t) { r.target->SetPosition(r.start + (r.end - r.start) * t); });
    AdvanceTimed(rotationRequests, dt, [](RotationData& r, float t) {
        r.target->SetRotation(Quat::Lerp(r.startRotation, r.targetRotation, t));
    });
    AdvancePaths(dt);
    AdvanceRepeativeMoves(dt);
    AdvanceTimed(localMoveRequests, dt, [](LocalMoveData& r, float t) {
        r.target->SetLocalPosition(r.start + (r.end - r.start) * t);
    });
    AdvanceTimed(localRotationRequests, dt, [](LocalRotationData& r, float t) {
        r.target->SetLocalRotation(Quat::Lerp(r.startRotation, r.targetRotation, t));
    });
}

float IndependedMoveSystem::Ease(bool isSmooth, float t) const {
    // The last step usually overshoots (0.6 s elapsed of 0.5 s gives 1.2), so the input is
    // clamped; the second clamp keeps a curve from leading outside the start and end poses.
    t = Mathf::Clamp01(t);
    return Mathf::Clamp01(isSmooth ? smoothCurve.Evaluate(t) : t);
}

void IndependedMoveSystem::RunCallback(const Action& action) {
    if (!action)
        return;
    // A std::exception from one callback is reported here, so the remaining requests still advance
    // this frame.
    try {
        action();
    } catch (const std::exception& e) {
        Engine::ReportException("IndependedMoveSystem end callback", this, e);
    }
}

// Index loops throughout: callbacks may append to the list being walked (and reallocate it), so no
// reference to a record is held across a callback.
template <class R, class Apply>
void IndependedMoveSystem::AdvanceTimed(std::vector<R>& list, float dt, Apply apply) {
    for (size_t i = 0; i < list.size();) {
        R& r = list[i];
        if (!r.target) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Tested before time is added, so the callback comes one pass after the final pose: with
        // 0.5 s and steps of 0.2 s, the third pass writes the end pose and the fourth finishes. It
        // also keeps the division below to positive durations.
        if (r.duration <= r.elapsed) {
            // Taken out before the erase destroys the record; i then already names the next record
            // and is not advanced.
            Action end = std::move(r.actionOnEnd);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            RunCallback(end);
            continue;
        }
        r.elapsed += dt;
        apply(r, Ease(r.isSmooth, r.elapsed / r.duration));
        ++i;
    }
}

void IndependedMoveSystem::AdvancePaths(float dt) {
    // Erases before calling, so a path that the callback files for the same target is a new record
    // and survives. The caller's reference r is dead afterwards.
    auto finish = [&](size_t i) {
        Action end = std::move(pathRequests[i].actionOnEnd);
        pathRequests.erase(pathRequests.begin() + static_cast<std::ptrdiff_t>(i));
        RunCallback(end);
    };
    for (size_t i = 0; i < pathRequests.size();) {
        PathData& r = pathRequests[i];
        auto lastReached = [&r] {
            return r.points.size() < 2 || r.currentPointId >= std::ssize(r.points);
        };
        if (!r.target) {
            pathRequests.erase(pathRequests.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Catches a path filed without nodes: it holds only the starting point and finishes
        // without moving.
        if (lastReached()) {
            finish(i);
            continue;
        }
        // One read and one write of the pose: each read after a write recomputes the world matrix.
        Transform& tr = *r.target;
        Vector3 point = r.points[static_cast<size_t>(r.currentPointId)];
        Vector3 position = Vec3::MoveTowards(tr.Position(), point, r.moveSpeed * dt);
        Vector3 toPoint = point - position;
        bool reached = glm::dot(toPoint, toPoint) < kReachedSqr;
        // Without isRotateX the height difference is left out, so the target turns towards a level
        // heading. The factor is a share of the remaining turn: rotationSpeed 5 at 0.02 s covers a
        // tenth per frame.
        if (r.isRotate && !reached)
            tr.SetPositionAndRotation(position,
                                      TurnedTowards(tr.Rotation(),
                                                    r.isRotateX ? toPoint : Vector3(toPoint.x, 0, toPoint.z),
                                                    r.rotationSpeed * dt));
        else
            tr.SetPosition(reached ? point : position);
        // Distance left over at a reached point is not carried on: one point per frame at most.
        if (reached)
            ++r.currentPointId;
        // Checked again after the step, so the callback runs in the frame that reaches the last
        // point.
        if (lastReached()) {
            finish(i);
            continue;
        }
        ++i;
    }
}

void IndependedMoveSystem::AdvanceRepeativeMoves(float dt) {
    for (size_t i = 0; i < repeativeMoveData.size();) {
        RepeativeMoveData& r = repeativeMoveData[i];
        if (!r.target) {
            repeativeMoveData.erase(repeativeMoveData.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Advanced early because a live record stays in the list and the branches below leave by
        // different ways.
        ++i;
        float before = r.elapsed;
        r.elapsed += dt;
        Transform& tr = *r.target;
        // rolledRepeat covers the whole cycle, travel included: with duration 2 and a roll of 5,
        // the target rests for about 3 seconds. A roll shorter than the duration restarts on the
        // first pass after the travel.
        if (r.duration <= before) {
            // The travel is done: rest at the end until the cycle is over, then start again.
            if (r.elapsed > r.rolledRepeat) {
                // Reset and new roll come before the callback, which may invalidate r; it
                // therefore runs once per cycle, with the target already back at the start.
                PlaceAtStart(r);
                r.rolledRepeat = Random::Range(r.randomTimeRepeat.x, r.randomTimeRepeat.y);
                RunCallback(Action(r.actionOnEnd)); // a copy: the callback may refile this very request
            }
            continue;
        }
        Vector3 p = PointAtDistance(r.path, Ease(r.isSmooth, r.elapsed / r.duration) * r.fullPathLength);
        // Read before the new position is written, since the step from here to p is the direction
        // to face.
        Vector3 previous = tr.Position();
        if (r.isAlsoRotate && p != previous)
            tr.SetPositionAndRotation(p, TurnedTowards(tr.Rotation(), p - previous, r.rotationSpeed * dt));
        else
            tr.SetPosition(p);
    }
}

} // namespace ec
