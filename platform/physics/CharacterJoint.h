#pragma once
// CharacterJoint: the ball-and-socket joint of ragdoll limbs. The limb twists about `axis` between
// lowTwistLimit and highTwistLimit and swings about `swingAxis` by up to swing1Limit and about the third
// axis by up to swing2Limit (degrees). Built on Bullet's cone-twist constraint.

#include "Joint.h"
#include "SoftJointLimit.h"

namespace ec {

class CharacterJoint final : public Joint {
    EC_COMPONENT(CharacterJoint, Joint)
public:
    Vector3 swingAxis{0, 1, 0};
    SoftJointLimit lowTwistLimit{-20};
    SoftJointLimit highTwistLimit{70};
    SoftJointLimit swing1Limit{40};
    SoftJointLimit swing2Limit{40};

    template <class V>
    void Reflect(V& v) {
        v.Field("swingAxis", swingAxis);
        v.Field("lowTwistLimit", lowTwistLimit);
        v.Field("highTwistLimit", highTwistLimit);
        v.Field("swing1Limit", swing1Limit);
        v.Field("swing2Limit", swing2Limit);
    }

protected:
    Vector3 SecondaryAxis() const override { return swingAxis; }
    std::string Problem() const override;
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) const override;
};

} // namespace ec
