/*
 * Measures link lengths in Init and uses them in DoUpdate to place the link, while Update only
 * records the rotation; Init measures the current pose, so run it before the chain is moved.
 */
#include "tools/rig/Bone.h"

namespace ec {

void Bone::Init() {
    if (leadingBone)
        leadingBoneDistance = Vec3::Distance(transform().Position(), leadingBone->Position());
    if (parentBone)
        parentBoneDistance = Vec3::Distance(transform().Position(), parentBone->Position());
}

void Bone::Update() {
    Quaternion r = transform().Rotation();
    quaternion = Vector4(r.x, r.y, r.z, r.w);
    quat = V4{r.x, r.y, r.z, r.w};
    eulerAngle = Quat::ToEuler(r);
}

void Bone::DoUpdate() {
    Transform& t = transform();
    if (leadingBone && !isFixedPosition) {
        Vector3 d = Vec3::Normalized(leadingBone->Position() - t.Position());
        t.SetPosition(t.Position() + d * leadingBoneDistance);
        priorityPos = t.Position() + d * leadingBoneDistance;
    }
    if (parentBone) {
        Vector3 toParent = parentBone->Position() - t.Position();
        float m = Vec3::Magnitude(toParent);
        // Zero length gives no direction to divide by. With m = 5 and parentBoneDistance = 3 the
        // bone moves 2 units towards the parent, ending 3 away.
        if (m > 0)
            t.SetPosition(t.Position() + toParent / m * (m - parentBoneDistance));
    }
    if (leadingBone)
        t.LookAt(*leadingBone);
}

} // namespace ec
