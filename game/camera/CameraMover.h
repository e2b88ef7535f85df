#pragma once
// CameraMover: glides the main camera towards a target pose (a target object's world position and
// rotation) or back to its default pose. Each level says where to look: the start view, the in-game view
// (an anchor the player's cart moves during braking) and the finish views. The motion is an exponential
// approach: each frame closes the fraction clamp(frame time x smooth, 0, 1) of the gap. While
// isAlwaysMoving is on (the default) a target is never reached, so the camera keeps following it.
// The motion runs in LateUpdate, after every Update, so a target moved this frame is followed this frame.

#include "toolkit/SingletonBehaviour.h"

namespace ec {

class CameraMover : public SingletonBehaviour<CameraMover> {
    EC_COMPONENT(CameraMover, SingletonBehaviour<CameraMover>)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::Initialize};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    Vector3 defaultPosition{0, 0, 0};
    Quaternion defaultRotation{1, 0, 0, 0};
    bool isAlwaysMoving = true;
    // The current smoothing rate, per second.
    float smooth = 1;
    // Arrival threshold: compared with the squared distance to a target, with the distance to the default.
    float reachDistance = 0.05f;
    Ref<Transform> defaultViewTr;
    bool isMove = false;
    bool isMoveToDefaultPosition = false;
    Ref<Transform> currentTarget;
    Ref<Transform> cameraTr;
    // The rate used when a caller passes -1.
    float defaultSmooth = 1;

    template <class V>
    void Reflect(V& v) {
        v.Field("isAlwaysMoving", isAlwaysMoving);
        v.Field("smooth", smooth);
        v.Field("reachDistance", reachDistance);
        v.Field("defaultViewTr", defaultViewTr);
        v.Method("Enable", &CameraMover::Enable);
        v.Method("Disable", &CameraMover::Disable);
        v.Method("MoveAtDefaultPosition", &CameraMover::MoveAtDefaultPosition);
        v.Method("ChangeDefaultSpeed", &CameraMover::ChangeDefaultSpeed);
    }

    // Puts the camera at the view's pose and records it as the default pose.
    void SetAsDefaultPosition(Transform& view);
    // speed: the smoothing rate, or exactly -1 for defaultSmooth. isInstantMove puts the camera at the
    // target's pose at once (the motion then goes on from there).
    void SetAndMoveToTarget(Ref<Transform> _targetT, bool isInstantMove, float speed);
    void AttachToPlayerCameraTr(Ref<Transform> playerCameraTr);
    void MoveAtDefaultPosition();
    void ChangeDefaultSpeed(float speed);
    // Activate / deactivate the camera mover's whole object.
    void Enable();
    void Disable();
    bool IsTargetReached() const;

protected:
    void LateUpdate() override;

private:
    void Initialize() override;
};

} // namespace ec
