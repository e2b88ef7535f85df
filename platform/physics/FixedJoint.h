#pragma once
// FixedJoint: holds the two bodies in the relative pose they had when it was made.

#include "Joint.h"

namespace ec {

class FixedJoint final : public Joint {
    EC_COMPONENT(FixedJoint, Joint)

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) const override;
};

} // namespace ec
