#pragma once
// Collider: the shape of an object in its scene's physics world. A collider on an object with a Rigidbody,
// or below one, is part of that body (the nearest one up the hierarchy); without a body it is static
// geometry. A trigger collider (isTrigger) collides with nothing: instead, when another collider starts to
// overlap it, the behaviours on both objects (and on the object of each collider's body) get
// OnTriggerEnter once, then OnTriggerStay at every physics step while they overlap, and OnTriggerExit
// when they part. Triggers never pair with static geometry, and two static colliders never pair. As
// with other engines, the trigger hooks also reach disabled behaviours, so a behaviour can enable itself
// in response. A disabled collider takes no part at all (disabling one inside a trigger ends the overlap
// without an exit call).
//
// The concrete kinds are BoxCollider, SphereCollider, CapsuleCollider and MeshCollider. Their fields may
// be written at any time; the world sees the change at the next physics step, refusing bad values with an
// error that names the object.

#include "Bounds.h"
#include "Component.h"
#include "ShapeDesc.h"
#include "TypeInfo.h"

#include <memory>

class btCollisionShape;

namespace ec {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderRecord;
class TriggerTracker;
} // namespace detail

class Collider : public Behaviour {
    EC_COMPONENT(Collider, Behaviour)
public:
    bool isTrigger = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("isTrigger", isTrigger);
    }

    ~Collider() override;

    // The rigid body this collider moves with, or null for static geometry.
    Rigidbody* AttachedRigidbody() const;
    // The world-space box around the collider, from its fields and its object's transform (also while it
    // is disabled, for tools that fit boxes around objects).
    virtual Bounds GetBounds() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual detail::ShapeDesc Describe() const = 0;
    // Whether the fields still describe `d` (checked for every collider at every step, so kept cheap).
    virtual bool Matches(const detail::ShapeDesc& d) const = 0;
    // Puts the fields back to a description (after a bad value was refused).
    virtual void Assign(const detail::ShapeDesc& d) = 0;
    // The Bullet shape at an absolute world scale; null when there is nothing to collide with. The
    // primitives share one builder; MeshCollider builds its triangle mesh.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const detail::ShapeDesc& d, Vector3 scale) const;
    // The collider's name for messages: "BoxCollider 'Level/Track/Rail'".
    std::string Describing() const;
    // True when a changed description can be built; otherwise logs why it is refused.
    bool Accepts(const detail::ShapeDesc& d) const;

private:
    friend class PhysicsWorld;
    friend class detail::TriggerTracker;

    detail::ColliderRecord* record = nullptr;

    // Calls a trigger hook (0 enter, 1 stay, 2 exit) of any component: the hooks are protected members of
    // Component, which a Collider, being one, may name.
    static void CallTriggerHook(int phase, Component& target, Collider& other);
};

} // namespace ec
