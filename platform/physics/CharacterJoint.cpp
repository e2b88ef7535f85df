#include "CharacterJoint.h"

#include "BulletConvert.h"

#include <cmath>
#include <fmt/format.h>

namespace ec {

std::string CharacterJoint::Problem() const {
    if (!Vec3::IsFinite(swingAxis))
        return "swingAxis must be finite";
    for (const SoftJointLimit* l : {&lowTwistLimit, &highTwistLimit, &swing1Limit, &swing2Limit})
        if (!std::isfinite(l->limit))
            return "the limits must be finite";
    if (lowTwistLimit.limit > highTwistLimit.limit)
        return fmt::format("lowTwistLimit ({}) is above highTwistLimit ({})", lowTwistLimit.limit,
                           highTwistLimit.limit);
    return {};
}

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                    const btTransform& frameA,
                                                                    const btTransform& frameB) const {
    // Bullet's twist range is symmetric about the rest pose: turn A's frame to the middle of the range.
    float middle = (lowTwistLimit.limit + highTwistLimit.limit) * 0.5f * Mathf::Deg2Rad;
    float halfRange = (highTwistLimit.limit - lowTwistLimit.limit) * 0.5f * Mathf::Deg2Rad;
    btTransform turnedA = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), middle));
    auto joint = std::make_unique<btConeTwistConstraint>(a, b, turnedA, frameB);
    // Bullet's first swing span turns about the frame's z axis and the second about y (the swing axis).
    joint->setLimit(std::fabs(swing2Limit.limit) * Mathf::Deg2Rad,
                    std::fabs(swing1Limit.limit) * Mathf::Deg2Rad, halfRange);
    return joint;
}

} // namespace ec
