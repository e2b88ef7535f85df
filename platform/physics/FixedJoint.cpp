/*
 * Joins two bodies with Bullet's btFixedConstraint, which keeps the two given frames together and
 * leaves no free axis between them.
 */
#include "FixedJoint.h"

#include "BulletConvert.h"

namespace ec {

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const {
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

} // namespace ec
