#include "HingeJoint.h"

#include "BulletConvert.h"
#include "Engine.h"

#include <cmath>
#include <fmt/format.h>

namespace ec {

std::string HingeJoint::Problem() const {
    if (!std::isfinite(limits.min) || !std::isfinite(limits.max) || !std::isfinite(motor.targetVelocity) ||
        !std::isfinite(motor.force))
        return "the limits and the motor must be finite";
    if (useLimits && limits.min > limits.max)
        return fmt::format("limits.min ({}) is above limits.max ({})", limits.min, limits.max);
    return {};
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const {
    // Bullet's hinge turns about the frames' z axis: bring z onto the joint's axis (x).
    btTransform toZ(btQuaternion(btVector3(0, 1, 0), Mathf::PI * 0.5f));
    auto joint = std::make_unique<btHingeConstraint>(a, b, frameA * toZ, frameB * toZ);
    if (useLimits)
        joint->setLimit(limits.min * Mathf::Deg2Rad, limits.max * Mathf::Deg2Rad);
    // Bullet limits the motor by impulse per step, not by torque.
    if (useMotor)
        joint->enableAngularMotor(true, motor.targetVelocity * Mathf::Deg2Rad,
                                  motor.force * (Engine::HasCurrent() ? Time::fixedDeltaTime() : 0.02f));
    return joint;
}

} // namespace ec
