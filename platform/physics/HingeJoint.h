#pragma once
// HingeJoint: lets the bodies turn about `axis` only, within `limits` when useLimits is set, driven by
// `motor` when useMotor is set. Built on Bullet's hinge constraint.

#include "Joint.h"
#include "JointLimits.h"
#include "JointMotor.h"

namespace ec {

class HingeJoint final : public Joint {
    EC_COMPONENT(HingeJoint, Joint)
public:
    bool useLimits = false;
    JointLimits limits;
    bool useMotor = false;
    JointMotor motor;

    template <class V>
    void Reflect(V& v) {
        v.Field("useLimits", useLimits);
        v.Field("limits", limits);
        v.Field("useMotor", useMotor);
        v.Field("motor", motor);
    }

protected:
    std::string Problem() const override;
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) const override;
};

} // namespace ec
