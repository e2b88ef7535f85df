/*
 * Eases the camera towards a target transform or back to a stored default pose. The public calls
 * only set the target, the speed and two flags, apart from instant moves and SetAsDefaultPosition,
 * which place the camera at once; LateUpdate does the gradual movement and clears isMove on
 * arrival. Initialize has to run first, since it records the default speed and pose that later
 * calls fall back on.
 */
#include "camera/CameraMover.h"

#include "toolkit/DLog.h"

namespace ec {

void CameraMover::Initialize() {
    cameraTr = &transform();
    currentTarget = defaultViewTr;
    defaultSmooth = smooth;
    SetAsDefaultPosition(transform());
    SetEnabled(true);
}

void CameraMover::SetAsDefaultPosition(Transform& view) {
    if (isDebug)
        DLog::D<CameraMover>("SetAsDefaultPosition");
    Vector3 position = view.Position();
    Quaternion rotation = view.Rotation();
    transform().SetPositionAndRotation(position, rotation);
    defaultPosition = position;
    defaultRotation = rotation;
}

void CameraMover::SetAndMoveToTarget(Ref<Transform> _targetT, bool isInstantMove, float speed) {
    if (isDebug)
        DLog::D<CameraMover>(fmt::format("SetAndMoveToTarget {0}", speed));
    // A speed of -1 selects the default, as AttachToPlayerCameraTr does.
    smooth = speed == -1.0f ? defaultSmooth : speed;
    currentTarget = _targetT;
    isMove = true;
    isMoveToDefaultPosition = false;
    // isMove stays set after the jump, so LateUpdate keeps following a target that moves on before
    // the next check.
    if (isInstantMove && currentTarget)
        transform().SetPositionAndRotation(currentTarget->Position(), currentTarget->Rotation());
}

void CameraMover::AttachToPlayerCameraTr(Ref<Transform> playerCameraTr) {
    if (isDebug)
        DLog::D<CameraMover>(fmt::format("AttachToPlayerCameraTr {0}",
                                         playerCameraTr ? playerCameraTr->gameObject().name : "null"));
    SetAndMoveToTarget(playerCameraTr, true, -1);
}

void CameraMover::MoveAtDefaultPosition() {
    if (isDebug)
        DLog::D<CameraMover>("MoveAtDefaultPosition");
    isMove = true;
    isMoveToDefaultPosition = true;
}

void CameraMover::ChangeDefaultSpeed(float speed) {
    if (isDebug)
        DLog::D<CameraMover>(fmt::format("ChangeDefaultSpeed {0}", speed));
    // The current smooth is untouched; the new value applies from the next SetAndMoveToTarget call
    // with -1.
    defaultSmooth = speed;
}

void CameraMover::Enable() {
    if (isDebug)
        DLog::D<CameraMover>("Enable");
    gameObject().SetActive(true);
}

void CameraMover::Disable() {
    if (isDebug)
        DLog::D<CameraMover>("Disable");
    gameObject().SetActive(false);
}

bool CameraMover::IsTargetReached() const {
    // With isAlwaysMoving the target never counts as reached, so following does not end by itself.
    if (isAlwaysMoving || !currentTarget)
        return false;
    Vector3 gap = currentTarget->Position() - transform().Position();
    // The squared distance against the threshold itself: with 0.05 the camera stops within about 0.224.
    return glm::dot(gap, gap) < reachDistance;
}

void CameraMover::LateUpdate() {
    if (!isMove)
        return;
    if (!currentTarget) {
        isMove = false;
        return;
    }
    Transform& self = transform();
    // The share of the remaining gap closed this frame: smooth 5 at 0.02 seconds gives 0.1. The
    // clamp keeps a long frame from overshooting, as LerpUnclamped would not stop at the target.
    const float f = Mathf::Clamp01(Time::deltaTime() * smooth);
    if (isMoveToDefaultPosition) {
        // Here the plain distance is compared, so 0.05 means stopping within 0.05, closer than
        // IsTargetReached does.
        if (Vec3::Distance(self.Position(), defaultPosition) > reachDistance)
            self.SetPositionAndRotation(Vec3::LerpUnclamped(self.Position(), defaultPosition, f),
                                        Quat::Lerp(self.Rotation(), defaultRotation, f));
        else
            isMove = false;
        return;
    }
    if (!IsTargetReached())
        self.SetPositionAndRotation(Vec3::LerpUnclamped(self.Position(), currentTarget->Position(), f),
                                    Quat::Lerp(self.Rotation(), currentTarget->Rotation(), f));
    else
        isMove = false;
}

} // namespace ec
