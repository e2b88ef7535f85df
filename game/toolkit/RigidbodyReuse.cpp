/*
 * Records the local pose of each listed body at creation and writes it back on reuse, pairing
 * bodies and poses by index. The order of rigidbodies must therefore stay as it was at creation.
 */
#include "toolkit/RigidbodyReuse.h"

namespace ec {

void RigidbodyReuse::Awake() {
    defaultLocalPos.clear();
    defaultLocalRotation.clear();
    for (const Ref<Rigidbody>& body : rigidbodies) {
        defaultLocalPos.push_back(body->transform().LocalPosition());
        defaultLocalRotation.push_back(body->transform().LocalRotation());
    }
}

void RigidbodyReuse::OnEnable() {
    if (isReuseOnEnable)
        Reuse();
}

void RigidbodyReuse::Reuse() {
    // The second bound covers a list that has grown since creation: with three poses and four
    // bodies, the fourth is left as it is.
    for (size_t i = 0; i < rigidbodies.size() && i < defaultLocalPos.size(); ++i) {
        Rigidbody& body = *rigidbodies[i];
        body.transform().SetLocalPositionAndRotation(defaultLocalPos[i], defaultLocalRotation[i]);
        // Without this, motion from the previous use would carry on from the restored pose.
        body.SetVelocity(Vector3(0));
        body.SetAngularVelocity(Vector3(0));
    }
}

} // namespace ec
