#pragma once
// Joint: ties the Rigidbody on its own object to `connectedBody` (or, when that is empty, to a fixed
// point in the world). `anchor` is the joint's point in the object's space and `axis` its main direction
// there. With autoConfigureConnectedAnchor (the default) the joint holds the two bodies in the relative
// pose they have when it is made, and writes `connectedAnchor` (the same point in the connected body's
// space); otherwise the joint pulls connectedAnchor onto anchor. The connected bodies do not collide
// with each other unless enableCollision is set.
//
// The joint is made at the first physics step at which both bodies exist, and remade when a body is
// replaced or the connected body changes; it goes away with either body. If the connected body was set
// and is destroyed, the joint holds nothing. The concrete kinds are CharacterJoint (ragdoll limbs),
// HingeJoint and FixedJoint.

#include "Component.h"
#include "GameObject.h" // the reference reader of connectedBody
#include "Math.h"
#include "Ref.h"
#include "Rigidbody.h"
#include "TypeInfo.h"

#include <memory>
#include <string>

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace ec {

class PhysicsWorld;
namespace detail {
struct JointRecord;
}

class Joint : public Component {
    EC_COMPONENT(Joint, Component)
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0, 0, 0};
    Vector3 axis{1, 0, 0};
    bool autoConfigureConnectedAnchor = true;
    Vector3 connectedAnchor{0, 0, 0};
    bool enableCollision = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("connectedBody", connectedBody);
        v.Field("anchor", anchor);
        v.Field("axis", axis);
        v.Field("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
        v.Field("connectedAnchor", connectedAnchor);
        v.Field("enableCollision", enableCollision);
    }

    ~Joint() override;

    // Whether the joint currently holds its bodies together in the world.
    bool IsActive() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The second direction of the joint's frame (its y axis once made perpendicular to `axis`).
    virtual Vector3 SecondaryAxis() const;
    // Empty when the fields can make a joint; else what is wrong.
    virtual std::string Problem() const;
    // The constraint between two bodies whose frames (x along axis, y along the secondary axis) are given
    // in each body's centre-of-mass space.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const = 0;

private:
    friend class PhysicsWorld;
    detail::JointRecord* record = nullptr;
};

} // namespace ec
