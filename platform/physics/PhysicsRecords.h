#pragma once
// The physics world's runtime records: what it keeps for each registered body, collider and joint, and the
// tag that leads from a Bullet collision object back to them. Bullet objects live here, never in the
// components' reflected fields, so that Instantiate copies only the settings and a copy builds its own.
// Internal to the physics module.

#include "BulletConvert.h"
#include "Object.h"
#include "ShapeDesc.h"
#include "TriangleMesh.h"

#include <memory>
#include <vector>

namespace ec {
class PhysicsWorld;
class Rigidbody;
class Collider;
class Joint;
} // namespace ec

namespace ec::detail {

enum class TagKind : int { Body, Collider };

// Every collision object of the world carries a pointer to one of these as its user pointer.
struct CollisionTag {
    explicit CollisionTag(TagKind k) : kind(k) {}
    TagKind kind;
    int layer = 0; // of the owner's object, for the layer collision matrix
};

// Gives a kinematic body the pose read from its transform; Bullet derives the body's velocity from the
// change, so that it pushes dynamic bodies the way it moves.
struct PoseMotionState final : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform&) override {}
};

struct BodyRecord;

struct ColliderRecord final : CollisionTag {
    ColliderRecord() : CollisionTag(TagKind::Collider) {}

    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;
    uint64_t serial = 0;        // registration order, for deterministic event order
    BodyRecord* body = nullptr; // the body it belongs to; null for static geometry
    bool placed = false;        // body or static decided
    bool shapeDirty = true;
    ShapeDesc applied; // what the shape was built from
    Vector3 builtScale{1, 1, 1};
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<TriangleMesh> builtMesh; // the mesh the shape was made from (for texture coordinates)
    // Its own collision object: static colliders, triggers, and meshes that follow a body.
    std::unique_ptr<btCollisionObject> object;
    // Shape frame relative to the body's centre-of-mass frame (colliders of a body).
    btTransform offset = btTransform::getIdentity();
    // Static objects: the transform pose the object was placed at.
    Vector3 lastPosition{0, 0, 0};
    Quaternion lastRotation{1, 0, 0, 0};
    Vector3 lastScale{1, 1, 1};
    bool moved = true;            // moved at this step (a trigger's overlaps must be tested again)
    bool nonFiniteLogged = false; // a broken transform was reported
    bool unsupportedLogged = false;

    bool IsTrigger() const { return applied.trigger; }
};

struct BodyRecord final : CollisionTag {
    BodyRecord() : CollisionTag(TagKind::Body) {}

    PhysicsWorld* world = nullptr;
    Rigidbody* rb = nullptr;
    uint64_t serial = 0;
    std::vector<ColliderRecord*> solids;   // the body's shape, in compound order
    std::vector<ColliderRecord*> attached; // with their own objects that follow the body
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<PoseMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    // The centre-of-mass frame in the object's frame (Bullet's body frame is the centre of mass).
    btTransform comOffset = btTransform::getIdentity();
    btTransform comInverse = btTransform::getIdentity();
    Vector3 comPosition{0, 0, 0}; // comOffset again, for quick composition with an object pose
    Quaternion comRotation{1, 0, 0, 0};
    bool comAtOrigin = true;      // comOffset is the identity (a body of one part centred on its object)
    Vector3 unitInertia{1, 1, 1}; // inertia per kilogram, in the centre-of-mass frame
    bool shapeDirty = true;
    bool inWorld = false;
    // Settings as applied to the Bullet body; a field that differs from these changed.
    bool settled = false;
    float mass = 1, drag = 0, angularDrag = 0, dampingStep = 0;
    bool kinematic = false, gravity = true;
    // The transform pose at the last synchronisation: a different pose is a teleport.
    Vector3 cachedPosition{0, 0, 0};
    Quaternion cachedRotation{1, 0, 0, 0};
    // A kinematic MovePosition/MoveRotation target, written to the transform after the step.
    bool writeTarget = false;
    Vector3 targetPosition{0, 0, 0};
    Quaternion targetRotation{1, 0, 0, 0};
    bool nonFiniteLogged = false;
};

struct JointRecord {
    PhysicsWorld* world = nullptr;
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    ObjectId connectedId;
    bool dirty = true;
    bool problemLogged = false;
    // The joint frame in each object's frame (without scale; for B the world frame when unconnected),
    // fixed when the joint is first made so that rebuilt bodies keep the joint's rest pose.
    bool framesKnown = false;
    btTransform inObjectA = btTransform::getIdentity();
    btTransform inObjectB = btTransform::getIdentity();
};

} // namespace ec::detail
