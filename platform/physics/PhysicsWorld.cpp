/*
 * Runs one scene's Bullet simulation and keeps it in step with the components. Add and Remove keep
 * records and mark work as dirty; Sync turns dirty records into Bullet objects in the order
 * colliders, bodies, joints, because a body is built from collider shapes and a joint from body
 * frames. FixedStep takes in changed fields and transforms, steps Bullet, writes poses back and
 * gathers trigger overlaps, which AfterFixedStep delivers. Records and Bullet objects hold raw
 * pointers to one another, so links to an object are cut before it is freed.
 */
#include "PhysicsWorld.h"

#include "BulletConvert.h"
#include "Collider.h"
#include "GameObject.h"
#include "Joint.h"
#include "LayerFilter.h"
#include "Log.h"
#include "MeshCollider.h"
#include "Physics.h"
#include "PhysicsRecords.h"
#include "Rigidbody.h"
#include "TriggerTracker.h"
#include "WorldPose.h"

#include <algorithm>
#include <cmath>

namespace ec {

using namespace detail;

namespace {

constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

// Bullet damps by (1 - d)^dt per step; drag means dv/dt = -drag v, discretised as v / (1 + drag dt).
btScalar Damping(float drag, float dt) {
    if (drag <= 0 || dt <= 0)
        return 0;
    // Solving (1 - d)^dt = 1 / (1 + drag dt) for d gives this line. With drag 1 and dt 0.02, d = 1
    // - 1.02^-50, about 0.63; a step then multiplies the velocity by 0.37^0.02 = 0.98, which is 1
    // / 1.02. The result depends on dt, so a new step length means that the damping has to be set
    // again.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// x * 0 is 0 for every finite x and NaN otherwise, so one sum tells whether all seven numbers are finite.
bool Finite(Vector3 p, const Quaternion& q) {
    float zero = p.x * 0 + p.y * 0 + p.z * 0 + q.x * 0 + q.y * 0 + q.z * 0 + q.w * 0;
    // NaN compares unequal to itself, so one NaN term makes this false. Compiler options that
    // assume NaN never occurs, such as -ffast-math, would break the test.
    return zero == zero;
}

// The frame of a collider's shape in the world: its object's pose, moved to the (scaled) centre.
btTransform ShapeFrame(const Collider& c, const ShapeDesc& d) {
    const Transform& t = c.transform();
    return ToBt(t.TransformPoint(d.center), t.Rotation());
}

// Bullet's body frame (the centre of mass) for an object pose.
btTransform BodyPose(const BodyRecord& b, Vector3 position, const Quaternion& rotation) {
    if (b.comAtOrigin)
        return ToBt(position, rotation);
    // The centre-of-mass offset turns with the object. For an object at (1, 0, 0), turned 90
    // degrees about y, and an offset of (0, 0, 2), the body sits at (3, 0, 0). WriteBody applies
    // the inverse after the step.
    return ToBt(position + rotation * b.comPosition, rotation * b.comRotation);
}

int Depth(const Transform& t) {
    int depth = 0;
    for (Transform* p = t.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

template <class T>
void EraseRecord(std::vector<std::unique_ptr<T>>& list, const T* record) {
    std::erase_if(list, [&](const std::unique_ptr<T>& p) { return p.get() == record; });
}

ShapeDesc DefaultDesc(ShapeKind kind) {
    ShapeDesc d;
    d.kind = kind;
    if (kind == ShapeKind::Sphere)
        d.size = {0.5f, 0, 0};
    else if (kind == ShapeKind::Capsule)
        d.size = {0.5f, 2, 0};
    else if (kind == ShapeKind::Mesh)
        d.size = {0, 0, 0};
    return d;
}

} // namespace

// ---- construction -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& s) : scene(s) {
    // Bullet's default pools hold 4096 contact manifolds and as many collision algorithms: 4.4 MiB written
    // through (and about 3 ms) for every world, where a whole race peaks at a few dozen pairs. A pool that
    // runs out goes on with the heap, so a busier scene still works.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    world->setGravity(ToBt(Physics::Gravity()));
    // Static objects and those that follow bodies get their bounds updated when they are moved (below), so
    // Bullet needs to refresh only the awake bodies' bounds at each step.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<LayerFilter>();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    triggers = std::make_unique<TriggerTracker>();
}

PhysicsWorld::~PhysicsWorld() {
    // What is still registered lives in another scene now (DontDestroyOnLoad): it moves to that scene's
    // world.
    std::vector<Component*> moved;
    // Constraints go first because they refer to bodies, then the collider objects, then the
    // bodies. The components' record pointers are cleared on the way, since Add ignores a
    // component whose record is still set.
    for (auto& j : joints) {
        DropJoint(*j);
        j->joint->record = nullptr;
        moved.push_back(j->joint);
    }
    for (auto& c : colliders) {
        DestroyObject(*c);
        c->collider->record = nullptr;
        moved.push_back(c->collider);
    }
    for (auto& b : bodies) {
        if (b->inWorld)
            world->removeRigidBody(b->body.get());
        b->inWorld = false;
        b->rb->record = nullptr;
        moved.push_back(b->rb);
    }
    // Bodies are freed before the collider records that own their shapes. The Bullet parts go in
    // the reverse of the order in which the constructor made them, because the later ones hold
    // bare pointers to the earlier ones.
    joints.clear();
    bodies.clear();
    colliders.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
    // Registration elsewhere waits until all records of this world are gone: Add for a body also
    // looks at the colliders below it and reads the world from their records.
    for (Component* c : moved) {
        Scene* other = c->gameObject().GetScene();
        if (!other || other == &scene || !c->gameObject().ActiveInHierarchy())
            continue;
        PhysicsWorld& w = other->System<PhysicsWorld>();
        if (auto* rb = dynamic_cast<Rigidbody*>(c))
            w.Add(*rb);
        else if (auto* col = dynamic_cast<Collider*>(c); col && col->IsEnabled())
            w.Add(*col);
        else if (auto* joint = dynamic_cast<Joint*>(c))
            w.Add(*joint);
    }
}

// ---- registration -------------------------------------------------------------------------------

void PhysicsWorld::Add(Rigidbody& rb) {
    // Adding a body makes only its record and marks work; RebuildBody creates the Bullet body at
    // the next Sync. A second Add of a registered body does nothing.
    if (rb.record)
        return;
    auto rec = std::make_unique<BodyRecord>();
    rec->world = this;
    rec->rb = &rb;
    rec->serial = nextSerial++;
    rec->layer = rb.gameObject().Layer();
    rb.record = rec.get();
    bodies.push_back(std::move(rec));
    // Colliders below it that were static (or part of a body further up) may belong to it now.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
        if (c->record && c->record->world == this)
            Unplace(*c->record);
    // A joint on its object that found no body can be made now.
    for (auto& j : joints)
        if (&j->joint->gameObject() == &rb.gameObject() && !j->constraint) {
            // A joint that gave up for want of a body is no longer dirty, so it has to be marked
            // again. Clearing problemLogged lets a different failure be reported.
            j->dirty = true;
            j->problemLogged = false;
            jointsDirty = true;
        }
    structureDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    BodyRecord* b = rb.record;
    if (!b)
        return;
    // The constraints refer to the Bullet body, and Bullet's world holds a pointer to it. Both
    // links are cut before the record that owns the body is erased.
    DropJointsOf(*b);
    Detach(*b);
    b->solids.clear();
    b->attached.clear();
    for (auto& c : colliders)
        if (c->body == b) {
            // The colliders outlive the body. At the next Sync, Place looks for a body again and
            // makes them static if it finds none registered in this world.
            c->body = nullptr;
            c->placed = false;
            unplaced.push_back(c.get());
        }
    rb.record = nullptr;
    EraseRecord(bodies, b);
    structureDirty = true;
}

void PhysicsWorld::Add(Collider& c) {
    if (c.record)
        return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->world = this;
    rec->collider = &c;
    rec->serial = nextSerial++;
    // A fresh collider's last good shape is its kind's default, which a bad loaded value falls back to.
    rec->applied = DefaultDesc(c.Describe().kind);
    c.record = rec.get();
    unplaced.push_back(rec.get());
    colliders.push_back(std::move(rec));
    structureDirty = true;
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderRecord* r = c.record;
    if (!r)
        return;
    // The tracker, the unplaced list and the body's part lists are all told to let go while the
    // record still exists. The shape dies with the record, so the body has to be out of the world
    // by then.
    triggers->Forget(*r);
    std::erase(unplaced, r);
    DestroyObject(*r);
    if (r->body) {
        std::erase(r->body->solids, r);
        std::erase(r->body->attached, r);
        Detach(*r->body); // its compound refers to this collider's shape
    }
    c.record = nullptr;
    EraseRecord(colliders, r);
}

void PhysicsWorld::Add(Joint& j) {
    if (j.record)
        return;
    auto rec = std::make_unique<JointRecord>();
    rec->world = this;
    rec->joint = &j;
    j.record = rec.get();
    joints.push_back(std::move(rec));
    jointsDirty = true;
}

void PhysicsWorld::Remove(Joint& j) {
    JointRecord* r = j.record;
    if (!r)
        return;
    DropJoint(*r);
    j.record = nullptr;
    EraseRecord(joints, r);
}

// ---- structure ----------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    if (structureDirty) {
        // The flag is cleared before the work, not after it, so that a step that fails and sets it
        // again is retried at the next Sync. Detach sets it too, so a rebuild causes one more
        // pass, which ends quickly when no record is dirty.
        structureDirty = false;
        std::vector<ColliderRecord*> waiting;
        waiting.swap(unplaced);
        for (ColliderRecord* c : waiting)
            Place(*c);
        for (auto& c : colliders)
            if (c->placed && c->shapeDirty)
                BuildShape(*c);
        for (auto& b : bodies)
            if (b->shapeDirty)
                RebuildBody(*b);
    }
    if (jointsDirty) {
        jointsDirty = false;
        for (auto& j : joints)
            if (j->dirty)
                BuildJoint(*j);
    }
}

void PhysicsWorld::Unplace(ColliderRecord& c) {
    if (!c.placed)
        return;
    // Undoes Place when a body appears above a collider that was already assigned. The old body is
    // detached as well, because its shape may still contain this collider's.
    DestroyObject(c);
    if (c.body) {
        std::erase(c.body->solids, &c);
        std::erase(c.body->attached, &c);
        Detach(*c.body);
    }
    c.body = nullptr;
    c.placed = false;
    unplaced.push_back(&c);
    structureDirty = true;
}

void PhysicsWorld::Place(ColliderRecord& c) {
    if (c.placed)
        return;
    Collider& col = *c.collider;
    // The mesh is fetched before CheckFields, so that the description taken there already holds
    // it.
    if (auto* mesh = dynamic_cast<MeshCollider*>(&col))
        mesh->ResolveMesh();
    CheckFields(c);
    Rigidbody* rb = col.gameObject().GetComponentInParent<Rigidbody>();
    // A Rigidbody counts only when it is registered in this very world; otherwise the collider is
    // static until Add(Rigidbody) unplaces it. A body that is found gets marked dirty below, so
    // that it takes in the new part.
    c.body = rb && rb->record && rb->record->world == this ? rb->record : nullptr;
    c.placed = true;
    c.shapeDirty = true;
    c.layer = col.gameObject().Layer();
    if (c.body)
        c.body->shapeDirty = true;
}

bool PhysicsWorld::CheckFields(ColliderRecord& c) {
    Collider& col = *c.collider;
    if (col.isTrigger == c.applied.trigger && col.Matches(c.applied))
        return false;
    ShapeDesc d = col.Describe();
    d.trigger = col.isTrigger;
    if (d == c.applied)
        return false;
    if (std::string problem = ShapeProblem(d); !problem.empty()) {
        Log::Errorf("{}: {}; refused", col.Describing(), problem);
        // The last accepted description goes back to the collider and the shape in use stays, so a
        // refused value marks nothing dirty.
        col.Assign(c.applied);
        col.isTrigger = c.applied.trigger;
        return false;
    }
    c.applied = d;
    c.shapeDirty = true;
    structureDirty = true;
    return true;
}

void PhysicsWorld::BuildShape(ColliderRecord& c) {
    // The object and the body are taken out of the world before the old shape is replaced below,
    // because either may still point to it.
    DestroyObject(c);
    if (c.body)
        Detach(*c.body);
    Collider& col = *c.collider;
    Vector3 scale = col.transform().LossyScale();
    c.shape = col.BuildShape(c.applied, scale);
    auto* mesh = dynamic_cast<MeshCollider*>(&col);
    c.builtMesh = mesh && c.shape ? mesh->sharedMesh : nullptr;
    c.builtScale = scale;
    // Cleared before BuildObject, which sets it again when the transform is not finite and so asks
    // for another try. A collider of a body gets any object of its own from RebuildBody instead,
    // since its pose depends on the body's.
    c.shapeDirty = false;
    if (!c.body)
        BuildObject(c);
}

void PhysicsWorld::Detach(BodyRecord& b) {
    // Takes the body and the objects that follow it out of Bullet's world but keeps the records
    // and the btRigidBody, so that RebuildBody can put the same one back. Constraints are not
    // touched; a caller that leaves the body out has to drop them with DropJointsOf.
    for (ColliderRecord* a : b.attached)
        DestroyObject(*a);
    if (b.inWorld)
        world->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.shapeDirty = true;
    structureDirty = true;
    pairListsDirty = true;
}

void PhysicsWorld::RebuildBody(BodyRecord& b) {
    Detach(b);
    b.shapeDirty = false;
    Vector3 position;
    Quaternion rotation;
    if (!ReadPose(b, position, rotation)) {
        // A constraint must not be stepped with a body outside the world, so the joints are
        // dropped and wait, dirty, until the body is back.
        DropJointsOf(b);
        b.shapeDirty = true; // tried again at the next step
        return;
    }
    btTransform frame = ToBt(position, rotation);
    btTransform toObject = frame.inverse();

    // The body's parts: solid convex shapes make its collision shape; triggers and meshes get objects of
    // their own that follow it.
    b.solids.clear();
    b.attached.clear();
    for (auto& c : colliders) {
        if (c->body != &b || !c->placed)
            continue;
        if (c->shapeDirty)
            BuildShape(*c);
        if (!c->shape)
            continue;
        // `frame` holds position and rotation without scale, so the offset is relative to the
        // unscaled object. Once the centre of mass is known, the offsets are moved into its frame
        // below.
        c->offset = toObject * ShapeFrame(*c->collider, c->applied);
        bool solid = !c->IsTrigger() && c->applied.kind != ShapeKind::Mesh;
        (solid ? b.solids : b.attached).push_back(c.get());
    }

    btTransform com = btTransform::getIdentity();
    btVector3 unitInertia(1.0f / 6, 1.0f / 6, 1.0f / 6); // a unit cube's, for a body without solid parts
    btCollisionShape* shape = nullptr;
    auto compound = std::make_unique<btCompoundShape>();
    if (b.solids.size() == 1) {
        // One part: Bullet's body frame sits on the part itself, without a compound around it.
        com = b.solids[0]->offset;
        // A sphere centred 1 above its object gives com the origin (0, 1, 0), and its own offset
        // becomes the identity further down. Asking for the inertia at mass 1 gives it per
        // kilogram, ready for ApplySettings to scale.
        shape = b.solids[0]->shape.get();
        shape->calculateLocalInertia(1, unitInertia);
    } else {
        std::vector<btScalar> weights;
        btScalar total = 0;
        for (ColliderRecord* s : b.solids) {
            compound->addChildShape(s->offset, s->shape.get());
            // Parts weigh in by their volume, as if all had the same density: volumes 1 and 3
            // become weights 0.25 and 0.75. Because the weights add up to 1, the inertia that
            // comes back is per kilogram.
            weights.push_back(ShapeVolume(s->applied, s->builtScale));
            total += weights.back();
        }
        if (!b.solids.empty() && total > 0) {
            for (btScalar& w : weights)
                w /= total;
            compound->calculatePrincipalAxisTransform(weights.data(), com, unitInertia);
            btTransform toCom = com.inverse();
            // calculatePrincipalAxisTransform does not move the children, so they are shifted here
            // to lie relative to the new centre. Passing false skips the bounds for each child;
            // they are worked out once afterwards.
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                compound->updateChildTransform(i, toCom * b.solids[static_cast<size_t>(i)]->offset, false);
            compound->recalculateLocalAabb();
        } else if (!b.solids.empty()) {
            compound->calculateLocalInertia(1, unitInertia);
        }
        shape = compound.get();
    }
    // Constraint frames are given relative to the centre of mass, so the joints have to be made
    // again only if it moved.
    bool comChanged = !(com == b.comOffset);
    b.comOffset = com;
    b.comInverse = com.inverse();
    b.comPosition = FromBt(com.getOrigin());
    b.comRotation = FromBt(com.getRotation());
    b.comAtOrigin = com == btTransform::getIdentity();
    for (ColliderRecord* s : b.solids)
        s->offset = b.comInverse * s->offset;
    for (ColliderRecord* a : b.attached)
        a->offset = b.comInverse * a->offset;
    b.unitInertia = FromBt(unitInertia);

    btTransform pose = frame * com;
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, unitInertia);
        info.m_startWorldTransform = pose;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
    } else {
        // The new shape is set before the old compound is freed by the assignment below. The
        // btRigidBody itself is kept, with the velocities it has.
        b.body->setCollisionShape(shape);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
    }
    b.compound = b.solids.size() == 1 ? nullptr : std::move(compound);
    b.settled = false;
    ApplySettings(b);
    AddBodyToWorld(b);
    for (ColliderRecord* a : b.attached)
        BuildObject(*a);
    b.cachedPosition = position;
    b.cachedRotation = rotation;
    if (comChanged)
        DropJointsOf(b);
}

void PhysicsWorld::ApplySettings(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    // Fields written directly are checked here; a bad one goes back to the last good value.
    if (!std::isfinite(rb.mass) || rb.mass <= 0) {
        Log::Errorf("Rigidbody '{}': mass must be positive and finite, got {}; refused",
                    rb.gameObject().Path(), rb.mass);
        rb.mass = b.settled ? b.mass : 1.0f;
    }
    if (!std::isfinite(rb.drag) || rb.drag < 0) {
        Log::Errorf("Rigidbody '{}': drag must be finite and not negative, got {}; refused",
                    rb.gameObject().Path(), rb.drag);
        rb.drag = b.settled ? b.drag : 0.0f;
    }
    if (!std::isfinite(rb.angularDrag) || rb.angularDrag < 0) {
        Log::Errorf("Rigidbody '{}': angularDrag must be finite and not negative, got {}; refused",
                    rb.gameObject().Path(), rb.angularDrag);
        rb.angularDrag = b.settled ? b.angularDrag : 0.05f;
    }
    bool wasIn = b.inWorld;
    // The body is taken out and added again because its group and mask depend on the kinematic
    // setting, and Bullet sorts bodies into static and non-static when they are added.
    if (wasIn)
        world->removeRigidBody(b.body.get());
    b.inWorld = false;
    bool becomesDynamic = b.settled && b.kinematic && !rb.isKinematic;
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.dampingStep = stepTime;
    b.settled = true;

    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        if (!b.motion)
            b.motion = std::make_unique<PoseMotionState>();
        // setMotionState reads the pose from the state at once, so it has to be filled first;
        // otherwise the body would jump to whatever pose the state held before.
        b.motion->pose = body.getWorldTransform();
        body.setMotionState(b.motion.get());
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMotionState(nullptr);
        // Inertia per kilogram scales with the mass: a unit cube's 1/6 at mass 3 becomes 0.5. The
        // mass has to be set before setGravity, which stores gravity as a force computed from it.
        body.setMassProps(b.mass, ToBt(b.unitInertia * b.mass));
        // A body let go by its transform starts at rest unless a velocity is given for this step.
        if (becomesDynamic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        body.setDamping(Damping(b.drag, stepTime), Damping(b.angularDrag, stepTime));
        if (b.gravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world->getGravity());
        } else {
            // addRigidBody gives a dynamic body the world's gravity unless this flag is set, so
            // zero gravity alone would not last.
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }
    // setMassProps leaves the world-space inertia tensor as it was, and ApplyForces reads that
    // tensor.
    body.updateInertiaTensor();
    body.setInterpolationWorldTransform(body.getWorldTransform());
    if (wasIn)
        AddBodyToWorld(b);
}

void PhysicsWorld::AddBodyToWorld(BodyRecord& b) {
    // A body without solid parts (only triggers, or colliders still disabled) pairs with nothing.
    bool solid = !b.solids.empty();
    // kAllGroups has all bits set, so the xor below removes just the static bit. A solid kinematic
    // body sits in the static group and thus pairs with dynamic bodies, but not with static
    // objects or other kinematic ones.
    int group = solid && b.kinematic ? kStaticGroup : kDynamicGroup;
    int mask = !solid ? 0 : b.kinematic ? kAllGroups ^ kStaticGroup : kAllGroups;
    world->addRigidBody(b.body.get(), group, mask);
    // setActivationState cannot leave DISABLE_DEACTIVATION, the state of a body that was kinematic
    // before, hence the forced change. A kinematic body must stay awake, since Bullet does not
    // read the motion state of a sleeping one.
    b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->setDeactivationTime(0);
    b.inWorld = true;
    pairListsDirty = true;
}

void PhysicsWorld::BuildObject(ColliderRecord& c) {
    DestroyObject(c);
    if (!c.shape)
        return;
    Collider& col = *c.collider;
    // A non-trigger with a body gets here only if it is a mesh, because RebuildBody keeps the
    // convex parts in the body's own shape. It stays in `attached` without an object.
    if (c.body && !c.IsTrigger() && !c.body->kinematic) {
        if (!c.unsupportedLogged)
            Log::Errorf(
                "{}: a triangle mesh cannot move with a dynamic Rigidbody; it is left out while '{}' is "
                "not kinematic",
                col.Describing(), c.body->rb->gameObject().Path());
        c.unsupportedLogged = true;
        return;
    }
    btTransform pose;
    if (c.body) {
        pose = c.body->body->getWorldTransform() * c.offset;
    } else {
        WorldPose(col.transform(), c.lastPosition, c.lastRotation);
        if (!Finite(c.lastPosition, c.lastRotation)) {
            if (!c.nonFiniteLogged)
                Log::Errorf(
                    "{}: its transform's position or rotation is not finite; the collider is left out",
                    col.Describing());
            c.nonFiniteLogged = true;
            c.shapeDirty = true;
            structureDirty = true;
            return;
        }
        c.nonFiniteLogged = false;
        pose = ShapeFrame(col, c.applied);
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape.get());
    object->setUserPointer(&c);
    object->setWorldTransform(pose);
    int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT
                       : btCollisionObject::CF_STATIC_OBJECT;
    int group = kStaticGroup, mask = kAllGroups ^ kStaticGroup;
    if (c.IsTrigger()) {
        // Triggers never pair in the broadphase: the trigger pass finds their overlaps itself.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        group = kTriggerGroup;
        mask = 0;
    }
    object->setCollisionFlags(flags);
    object->forceActivationState(ISLAND_SLEEPING); // never stepped; see setForceUpdateAllAabbs
    world->addCollisionObject(object.get(), group, mask);
    c.object = std::move(object);
    c.moved = true;
    pairListsDirty = true;
}

void PhysicsWorld::DestroyObject(ColliderRecord& c) {
    if (!c.object)
        return;
    world->removeCollisionObject(c.object.get());
    c.object.reset();
    // The trigger pass caches bare object pointers, so its lists must be rebuilt before they are
    // used again.
    pairListsDirty = true;
}

void PhysicsWorld::Reinsert(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy)
        return;
    // Bullet runs the pair filter when two bounds begin to overlap and keeps the pair afterwards,
    // so a new layer takes effect only once the object is removed and added again. Group and mask
    // are read first because removal destroys the proxy.
    int group = proxy->m_collisionFilterGroup, mask = proxy->m_collisionFilterMask;
    if (auto* body = btRigidBody::upcast(&object)) {
        int state = body->getActivationState();
        world->removeRigidBody(body);
        world->addRigidBody(body, group, mask);
        body->forceActivationState(state);
    } else {
        world->removeCollisionObject(&object);
        world->addCollisionObject(&object, group, mask);
    }
}

void PhysicsWorld::RefreshLayerFilter() {
    for (auto& b : bodies)
        if (b->inWorld)
            Reinsert(*b->body);
    for (auto& c : colliders)
        if (c->object)
            Reinsert(*c->object);
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    world->setGravity(ToBt(gravity));
    // Bullet updates only awake bodies; sleeping ones must fall the same way when they wake.
    for (auto& b : bodies)
        if (b->body && !b->kinematic && b->gravity)
            b->body->setGravity(ToBt(gravity));
}

// ---- joints -------------------------------------------------------------------------------------

void PhysicsWorld::BuildJoint(JointRecord& j) {
    // There are three ways to end without a constraint. A wrong setup is reported once and not
    // tried again until something marks the joint dirty. A connected body that no longer exists
    // leaves the joint empty without an error. A body that is not in the world yet leaves the
    // joint dirty for the next step.
    DropJoint(j);
    Joint& joint = *j.joint;
    std::string name = fmt::format("{} '{}'", joint.GetTypeInfo().name, joint.gameObject().Path());
    auto fail = [&](const std::string& why) {
        if (!j.problemLogged)
            Log::Errorf("{}: {}; the joint is not made", name, why);
        j.problemLogged = true;
        j.dirty = false;
    };
    auto* own = joint.gameObject().GetComponent<Rigidbody>();
    if (!own)
        return fail("it needs a Rigidbody on its own object");
    std::string problem = joint.Problem();
    if (problem.empty() && (!Vec3::IsFinite(joint.anchor) || !Vec3::IsFinite(joint.connectedAnchor)))
        problem = "anchor and connectedAnchor must be finite";
    if (problem.empty() && (!Vec3::IsFinite(joint.axis) || glm::length(joint.axis) < 1e-6f))
        problem = "axis must be a finite, non-zero direction";
    if (!problem.empty())
        return fail(problem);

    ObjectId connectedId = joint.connectedBody.Id();
    Rigidbody* other = joint.connectedBody.Get();
    j.connectedId = connectedId;
    if (connectedId && !other) {
        j.dirty = false; // the connected body is gone: the joint holds nothing
        return;
    }
    if (other == own)
        return fail("connectedBody is its own Rigidbody");
    BodyRecord* a = own->record && own->record->world == this ? own->record : nullptr;
    BodyRecord* b = other && other->record && other->record->world == this ? other->record : nullptr;
    if (!a || !a->inWorld || (other && (!b || !b->inWorld))) {
        jointsDirty = true; // a body is not in the world yet: try again at the next step
        return;
    }

    if (!j.framesKnown) {
        const Transform& ta = joint.transform();
        Vector3 anchor = ta.TransformPoint(joint.anchor);
        Vector3 x = glm::normalize(ta.TransformDirection(joint.axis));
        Vector3 y = ta.TransformDirection(joint.SecondaryAxis());
        // Taking away the part of y that lies along x leaves it perpendicular. With axis (0, 1, 0)
        // and the default secondary axis (0, 1, 0) nothing is left, so on an unrotated object the
        // fallback gives y = (0, 0, -1) and then z = (-1, 0, 0).
        y -= x * glm::dot(x, y);
        if (glm::length(y) < 1e-4f) // the secondary axis is missing or along the axis: any perpendicular
            y = glm::cross(x, std::fabs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
        y = glm::normalize(y);
        Vector3 z = glm::cross(x, y);
        // btMatrix3x3 takes its numbers row by row, so x, y and z end up as the columns.
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        btTransform inWorld(basis, ToBt(anchor));
        j.inObjectA = ToBt(ta.Position(), ta.Rotation()).inverse() * inWorld;
        btTransform connected = inWorld;
        // In the automatic case both frames come from the same world frame, so the joint starts
        // without strain. Otherwise frame B keeps the directions but its origin goes to
        // connectedAnchor, and the constraint has to close the gap.
        if (joint.autoConfigureConnectedAnchor)
            joint.connectedAnchor = other ? other->transform().InverseTransformPoint(anchor) : anchor;
        else
            connected.setOrigin(ToBt(other ? other->transform().TransformPoint(joint.connectedAnchor)
                                           : joint.connectedAnchor));
        j.inObjectB =
            other ? ToBt(other->transform().Position(), other->transform().Rotation()).inverse() * connected
                  : connected;
        j.framesKnown = true;
    }
    btTransform frameA = a->comInverse * j.inObjectA;
    btTransform frameB = b ? b->comInverse * j.inObjectB : j.inObjectB;
    j.constraint =
        joint.CreateConstraint(*a->body, b ? *b->body : btTypedConstraint::getFixedBody(), frameA, frameB);
    world->addConstraint(j.constraint.get(), !joint.enableCollision);
    j.a = a;
    j.b = b;
    j.dirty = false;
    j.problemLogged = false;
}

void PhysicsWorld::DropJoint(JointRecord& j) {
    if (j.constraint)
        world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
}

void PhysicsWorld::DropJointsOf(const BodyRecord& b) {
    for (auto& j : joints)
        if (j->constraint && (j->a == &b || j->b == &b)) {
            DropJoint(*j);
            j->dirty = true;
            jointsDirty = true;
        }
}

void PhysicsWorld::CheckJoints() {
    for (auto& j : joints)
        if (!j->dirty && j->joint->connectedBody.Id() != j->connectedId) {
            DropJoint(*j);
            // A new partner means a new rest pose, so the frames are taken from the current
            // transforms again, unlike after a mere rebuild of a body.
            j->framesKnown = false;
            j->problemLogged = false;
            j->dirty = true;
            jointsDirty = true;
        }
}

// ---- the step -----------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    // stepTime is set first because ApplySettings, reached from both Sync and PrepareBodies, turns
    // drag into damping with it. Sync comes before PrepareBodies so that a body added since the
    // last step already receives its velocities and forces in this one.
    stepTime = dt;
    CheckColliders();
    CheckJoints();
    Sync();
    PrepareBodies();
    // With 0 substeps Bullet makes one step of exactly dt and carries no leftover time. It clears
    // the forces afterwards, so those given by PrepareBodies act for this step alone.
    world->stepSimulation(dt, 0);
    WriteBack();
    CollectTriggers();
}

void PhysicsWorld::AfterFixedStep() {
    triggers->Deliver();
}

void PhysicsWorld::CheckColliders() {
    for (auto& cp : colliders) {
        ColliderRecord& c = *cp;
        if (!c.placed)
            continue;
        Collider& col = *c.collider;
        if (col.isTrigger != c.applied.trigger || !col.Matches(c.applied))
            CheckFields(c);
        int layer = col.gameObject().Layer();
        if (layer != c.layer) {
            c.layer = layer;
            // A collider inside a body's shape has no object of its own; there the body's layer
            // counts, which PrepareBodies checks.
            if (c.object)
                Reinsert(*c.object);
        }
        if (c.body || !c.object || c.shapeDirty)
            continue;
        // Static colliders follow their transforms too.
        const Transform& t = col.transform();
        Vector3 p;
        Quaternion q;
        WorldPose(t, p, q);
        Vector3 s = t.LossyScale();
        c.moved = false;
        // Scale is baked into the shape, so a new scale needs a new shape, while a move needs only
        // a new pose.
        if (s != c.builtScale) {
            c.shapeDirty = true;
            structureDirty = true;
            continue;
        }
        if (p == c.lastPosition && q == c.lastRotation)
            continue;
        if (!Finite(p, q)) {
            if (!c.nonFiniteLogged)
                Log::Errorf(
                    "{}: its transform's position or rotation is not finite; the collider stays where it "
                    "was",
                    col.Describing());
            c.nonFiniteLogged = true;
            continue;
        }
        c.nonFiniteLogged = false;
        c.lastPosition = p;
        c.lastRotation = q;
        c.moved = true;
        c.object->setWorldTransform(ShapeFrame(col, c.applied));
        // Bullet does not refresh this sleeping object's bounds by itself. Without the call, the
        // broadphase would still find the collider in its old place.
        world->updateSingleAabb(c.object.get());
    }
}

bool PhysicsWorld::ReadPose(BodyRecord& b, Vector3& position, Quaternion& rotation) {
    WorldPose(b.rb->transform(), position, rotation);
    if (Finite(position, rotation)) {
        b.nonFiniteLogged = false;
        return true;
    }
    if (!b.nonFiniteLogged)
        Log::Errorf(
            "Rigidbody '{}': its transform's position or rotation is not finite; the body keeps its last "
            "pose",
            b.rb->gameObject().Path());
    b.nonFiniteLogged = true;
    return false;
}

void PhysicsWorld::PrepareBodies() {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        // A body outside the world keeps its requested moves, velocities and forces, because they
        // are cleared only further down.
        if (!b.inWorld)
            continue;
        Rigidbody& rb = *b.rb;
        if (rb.isKinematic != b.kinematic && !b.attached.empty() && !b.solids.empty()) {
            RebuildBody(b); // meshes that follow the body come and go with the kinematic switch
            if (!b.inWorld)
                continue;
        }
        if (rb.mass != b.mass || rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
            rb.isKinematic != b.kinematic || rb.useGravity != b.gravity || b.dampingStep != stepTime)
            ApplySettings(b);
        if (int layer = rb.gameObject().Layer(); layer != b.layer) {
            b.layer = layer;
            Reinsert(*b.body);
        }
        btRigidBody& body = *b.body;
        Vector3 p;
        Quaternion q;
        bool readable = ReadPose(b, p, q);
        if (b.kinematic) {
            // movePosition and moveRotation may come alone; the other half is then the
            // transform's. The target goes into the motion state, so Bullet moves the body there
            // in the step and derives its velocity from the distance. The transform itself follows
            // in WriteBack.
            b.writeTarget = rb.movePosition || rb.moveRotation;
            if (rb.movePosition)
                p = *rb.movePosition;
            if (rb.moveRotation)
                q = *rb.moveRotation;
            if (readable || b.writeTarget) {
                b.targetPosition = p;
                b.targetRotation = q;
                if (!b.writeTarget || Finite(p, q))
                    b.motion->pose = BodyPose(b, p, q);
            }
            // A kinematic body is moved only by its transform.
            rb.pendingVelocity.reset();
            rb.pendingAngularVelocity.reset();
        } else {
            // The cached pose is what the transform read after the last write-back, so a
            // difference means that something else has moved the object since.
            bool teleport = readable && (p != b.cachedPosition || q != b.cachedRotation);
            if (!readable) {
                p = b.cachedPosition;
                q = b.cachedRotation;
            }
            if (rb.movePosition) {
                p = *rb.movePosition;
                teleport = true;
            }
            if (rb.moveRotation) {
                q = *rb.moveRotation;
                teleport = true;
            }
            if (teleport) {
                btTransform pose = BodyPose(b, p, q);
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
                b.cachedPosition = p;
                b.cachedRotation = q;
            }
            // Velocities are set before ApplyForces, which adds impulses to the velocity it finds;
            // the other way round the impulses would be overwritten.
            if (rb.pendingVelocity) {
                body.setLinearVelocity(ToBt(*rb.pendingVelocity));
                body.activate(true);
                rb.pendingVelocity.reset();
            }
            if (rb.pendingAngularVelocity) {
                body.setAngularVelocity(ToBt(*rb.pendingAngularVelocity));
                body.activate(true);
                rb.pendingAngularVelocity.reset();
            }
            if (rb.hasPendingForces)
                ApplyForces(b);
        }
        rb.movePosition.reset();
        rb.moveRotation.reset();
        if (rb.hasPendingForces) { // a kinematic body ignores forces
            rb.force = rb.acceleration = rb.impulse = rb.velocityChange = Vector3(0);
            rb.torque = rb.angularAcceleration = rb.angularImpulse = rb.angularVelocityChange = Vector3(0);
            rb.hasPendingForces = false;
        }
    }
}

void PhysicsWorld::ApplyForces(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // Accelerations become forces through the mass: force 10 and acceleration 3 on mass 2 give 16.
    // Bullet spreads the effect over dt in the step.
    Vector3 force = rb.force + rb.acceleration * b.mass;
    if (force != Vector3(0))
        body.applyCentralForce(ToBt(force));
    // Impulses act at once: impulse 4 on mass 2 plus a velocity change of 1 adds 3 to the
    // velocity, whatever the step length.
    Vector3 dv = rb.impulse / b.mass + rb.velocityChange;
    if (dv != Vector3(0))
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(dv));
    // Angular acceleration needs the world inertia tensor: R diag(I) R^T.
    const btMatrix3x3& r = body.getWorldTransform().getBasis();
    btVector3 localAcceleration = r.transpose() * ToBt(rb.angularAcceleration);
    btVector3 torque = ToBt(rb.torque) + r * (body.getLocalInertia() * localAcceleration);
    if (!torque.isZero())
        body.applyTorque(torque);
    btVector3 dw = body.getInvInertiaTensorWorld() * ToBt(rb.angularImpulse) + ToBt(rb.angularVelocityChange);
    if (!dw.isZero())
        body.setAngularVelocity(body.getAngularVelocity() + dw);
    body.activate(true);
}

void PhysicsWorld::WriteBack() {
    // Three passes share one rule: a transform is written after those above it. Awake dynamic
    // bodies go first, sorted by depth; then sleeping ones that a moving parent dragged along get
    // Bullet's pose again; kinematic targets and the objects that follow bodies come last.
    moving.clear();
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (b.inWorld && !b.kinematic && b.body->isActive())
            moving.emplace_back(Depth(b.rb->transform()), &b);
    }
    // Parents first: a child's world pose is written against its parent's final one.
    std::stable_sort(moving.begin(), moving.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : moving)
        WriteBody(*b);
    if (!moving.empty())
        for (auto& bp : bodies) {
            // A sleeping body below one that moved was carried along by the hierarchy: put it back.
            BodyRecord& b = *bp;
            if (!b.inWorld || b.kinematic || b.body->isActive())
                continue;
            Vector3 p;
            Quaternion q;
            WorldPose(b.rb->transform(), p, q);
            if (p != b.cachedPosition || q != b.cachedRotation)
                WriteBody(b);
        }
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        // A target that is not finite was kept out of the motion state by PrepareBodies and is
        // kept out of the transform here.
        if (b.writeTarget && Finite(b.targetPosition, b.targetRotation)) {
            SetWorldPose(b.rb->transform(), b.targetPosition, b.targetRotation);
            b.writeTarget = false;
        }
        if (b.inWorld && !b.attached.empty())
            FollowBody(b);
    }
}

void PhysicsWorld::WriteBody(BodyRecord& b) {
    const btTransform& com = b.body->getWorldTransform();
    // The reverse of BodyPose: with the centre of mass 1 above an unrotated object, a body at (0,
    // 5, 0) puts the object at (0, 4, 0).
    btTransform pose = b.comAtOrigin ? com : com * b.comInverse;
    Transform& t = b.rb->transform();
    SetWorldPose(t, FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // What the transform reports (after its own rounding) is what the next step compares against.
    WorldPose(t, b.cachedPosition, b.cachedRotation);
}

void PhysicsWorld::FollowBody(BodyRecord& b) {
    bool moved = b.kinematic || b.body->isActive();
    for (ColliderRecord* a : b.attached) {
        a->moved = moved;
        if (!moved || !a->object)
            continue;
        a->object->setWorldTransform(b.body->getWorldTransform() * a->offset);
        world->updateSingleAabb(a->object.get());
    }
}

void PhysicsWorld::CollectTriggers() {
    if (pairListsDirty) {
        // The lists are kept from step to step and rebuilt only after an object or body was added
        // or removed. A trigger on a body goes into both triggerList and pairCandidates, a static
        // trigger into triggerList and staticTriggers, and a static solid collider into none of
        // them. Bodies count as candidates only if they have solid parts.
        pairListsDirty = false;
        triggerList.clear();
        pairCandidates.clear();
        staticTriggers.clear();
        for (auto& c : colliders)
            if (c->object) {
                if (c->IsTrigger())
                    triggerList.push_back(c.get());
                if (c->body)
                    pairCandidates.push_back(c->object.get());
                else if (c->IsTrigger())
                    staticTriggers.push_back(c->object.get());
            }
        for (auto& b : bodies)
            if (b->inWorld && !b->solids.empty())
                pairCandidates.push_back(b->body.get());
    }
    triggers->Collect(*world, triggerList, pairCandidates, staticTriggers);
}

void PhysicsWorld::SyncTransforms() {
    // Does the transform-reading half of a step without simulating: pending moves, velocities and
    // forces stay for the next FixedStep. The cached pose is updated with each teleport, so that
    // PrepareBodies does not apply the same one again.
    CheckColliders();
    Sync();
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        Vector3 p;
        Quaternion q;
        if (!b.inWorld || !ReadPose(b, p, q))
            continue;
        btTransform pose = BodyPose(b, p, q);
        if (b.kinematic) {
            b.motion->pose = pose;
            // The interpolation pose stays where it was, so at the next step Bullet still derives
            // a velocity from this move.
            b.body->setWorldTransform(pose);
        } else if (p != b.cachedPosition || q != b.cachedRotation) {
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
            b.cachedPosition = p;
            b.cachedRotation = q;
        }
        // Bounds are updated by hand because no step follows here to refresh them, and a query
        // made right afterwards searches by bounds.
        world->updateSingleAabb(b.body.get());
        for (ColliderRecord* a : b.attached)
            if (a->object) {
                a->object->setWorldTransform(b.body->getWorldTransform() * a->offset);
                world->updateSingleAabb(a->object.get());
                a->moved = true;
            }
    }
}

// ---- counts -------------------------------------------------------------------------------------

int PhysicsWorld::CollisionObjectCount() const {
    return world->getNumCollisionObjects();
}

int PhysicsWorld::ConstraintCount() const {
    return world->getNumConstraints();
}

size_t PhysicsWorld::TriggerOverlapCount() const {
    return triggers->OverlapCount();
}

} // namespace ec
