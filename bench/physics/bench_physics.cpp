// Cost of the physics layer over Bullet. Each scene is built twice in this program: through our components
// (PhysicsWorld, Rigidbody, colliders, joints, triggers) and as a bare Bullet world with the same bodies,
// shapes, constraints and trigger volumes, built directly the way a careful Bullet user would (kinematic
// bodies with motion states, triggers as pair-caching ghost objects kept away from static geometry, their
// exact overlaps read from the contact manifolds after the step). The ratio of the medians is what our
// layer costs. A second bare variant leaves the trigger volumes out altogether ("bodies only"): the floor
// under any trigger handling.
//
// Scenes: the race (a track of four static boxes, two kinematic carts driven along it, two trigger volumes),
// the race with two 11-body ragdolls falling in the out-zone volume, the same once the ragdolls lie asleep
// inside that volume (the case where Bullet's ghost objects keep testing every body), and one downward ray
// from a cart.

#include "BoxCollider.h"
#include "CapsuleCollider.h"
#include "CharacterJoint.h"
#include "Engine.h"
#include "Log.h"
#include "Physics.h"
#include "PhysicsTypes.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "SphereCollider.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

using namespace ec;

namespace {

// Both worlds advance by this one step of 0.02 s, and BareRace also feeds it to Damping, so
// changing it changes both sides alike.
constexpr float kStep = 0.02f;
constexpr float kCartSpeed = 10;  // m/s along the track
// At 0.02 s a step this is one second. In the bare world the lower shins start 2.06 above the
// track (3 - 0.32 - 0.42 - 0.2) and fall freely for about 0.65 s, some 32 steps, which leaves the
// rest of the second for the landing.
constexpr int kRagdollReset = 50; // steps between drops, so the ragdolls are always falling or landing

// `size` holds full edge lengths. BoxCollider takes them as they are, while btBoxShape wants half
// extents, so BareRace halves them.
struct BoxDesc {
    Vector3 position, size;
};
// The track spans z 0 to 60, the range CartZ produces, and x -4 to 4. The rails begin exactly at
// its edges: 4.1 less half of 0.2 is 4.
const BoxDesc kTrack[] = {
    {{0, -0.5f, 30}, {8, 1, 60}},          // the track, its top at y = 0
    {{-4.1f, 0.2f, 30}, {0.2f, 0.4f, 60}}, // rails
    {{4.1f, 0.2f, 30}, {0.2f, 0.4f, 60}},
    {{0, -40.5f, 30}, {200, 1, 200}}, // the ground far below the drop
};
// Both volumes rise from the track's top to y = 3. The first covers z 34.5 to 35.5, the second z
// 54 to 60, which is where the ragdolls are dropped.
const BoxDesc kTriggers[] = {
    {{0, 1.5f, 35}, {8, 3, 1}}, // next stage
    {{0, 1.5f, 57}, {8, 3, 6}}, // out zone
};
const Vector3 kCartSize{1.2f, 0.8f, 2};
// Entry i belongs to carts[i] in both races. With boxes 1.2 wide the lanes leave 1.8 between the
// carts and stay well inside the rails.
const float kCartX[2] = {-1.5f, 1.5f};

// The ragdoll: parts placed relative to their parent part, each jointed to it at `anchor` (own space).
enum class Shape { Box, Sphere, Capsule };
// One row of the ragdoll table. Both builders read the rows in order and look up the parent among
// the parts already made, so a parent's row has to come before its children's.
struct PartDesc {
    // Row index of the parent, or -1 for the root. It is smaller than the part's own index, which
    // also makes the walk in PartWorld end.
    int parent;
    // The anchor is relative to the part itself. The head sits 0.32 above the spine with its
    // anchor at -0.15, so the joint lies 0.17 above the spine's centre, just under its top at
    // 0.175.
    Vector3 local, anchor;
    Shape shape;
    // A capsule's height includes both round caps. Direction 0 lays it along x, as for the arms,
    // and 1 along y, as for the legs.
    Vector3 dims; // box size; sphere radius in x; capsule radius, height, direction
    float mass;
};
// The row count 11 is also written out in BareRace::AddRagdoll and BareRace::ResetRagdolls, so
// adding or removing a part means changing those too.
const PartDesc kRagdoll[11] = {
    {-1, {0, 0, 0}, {0, 0, 0}, Shape::Box, {0.3f, 0.2f, 0.2f}, 3},         // pelvis
    {0, {0, 0.3f, 0}, {0, -0.15f, 0}, Shape::Box, {0.3f, 0.35f, 0.2f}, 3}, // spine
    {1, {0, 0.32f, 0}, {0, -0.15f, 0}, Shape::Sphere, {0.12f, 0, 0}, 1},   // head
    {1, {-0.28f, 0.1f, 0}, {0.15f, 0, 0}, Shape::Capsule, {0.05f, 0.3f, 0}, 1},
    {3, {-0.31f, 0, 0}, {0.15f, 0, 0}, Shape::Capsule, {0.045f, 0.3f, 0}, 0.8f},
    {1, {0.28f, 0.1f, 0}, {-0.15f, 0, 0}, Shape::Capsule, {0.05f, 0.3f, 0}, 1},
    {5, {0.31f, 0, 0}, {-0.15f, 0, 0}, Shape::Capsule, {0.045f, 0.3f, 0}, 0.8f},
    {0, {-0.1f, -0.32f, 0}, {0, 0.2f, 0}, Shape::Capsule, {0.07f, 0.4f, 1}, 2},
    {7, {0, -0.42f, 0}, {0, 0.2f, 0}, Shape::Capsule, {0.06f, 0.4f, 1}, 1.5f},
    {0, {0.1f, -0.32f, 0}, {0, 0.2f, 0}, Shape::Capsule, {0.07f, 0.4f, 1}, 2},
    {9, {0, -0.42f, 0}, {0, 0.2f, 0}, Shape::Capsule, {0.06f, 0.4f, 1}, 1.5f},
};
// One entry for each ragdoll, giving its pelvis position. The index is used again by both
// ResetRagdolls methods to put the right ragdoll back at its own drop point.
const Vector3 kRagdollDrop[2] = {{-1.5f, 3, 56}, {1.5f, 3.5f, 58}};

// Sums the local offsets from the part up to the root and adds the drop point. It applies no
// rotation, so it holds for the unrotated starting pose alone. Part 8 of the first ragdoll: (-1.5,
// 3, 56) + (0, -0.42, 0) + (-0.1, -0.32, 0) = (-1.6, 2.26, 56).
Vector3 PartWorld(int i, Vector3 drop) {
    Vector3 p = drop;
    for (int k = i; k >= 0; k = kRagdoll[k].parent)
        p += kRagdoll[k].local;
    return p;
}

// Cart positions step by step along the track and round again.
float CartZ(int step) {
    // Each step moves 0.02 * 10 = 0.2 m, so a lap of 60 m takes about 300 steps, after which the
    // remainder starts again near 0.
    return std::fmod(step * kStep * kCartSpeed, 60.0f);
}

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}

// ---- our layer ----------------------------------------------------------------------------------

struct OurRace {
    // The objects behind the raw pointers below live in this engine's scene. The race destroys
    // none of them, so the pointers stay good for its whole life.
    Engine engine;
    std::vector<Transform*> carts;
    // One list per ragdoll, in the row order of kRagdoll, so that an index into a list is also the
    // part number PartWorld expects.
    std::vector<std::vector<Transform*>> ragdolls;
    std::vector<Rigidbody*> limbs;
    PhysicsWorld* world = nullptr; // the engine steps its scenes' systems without looking them up
    int step = 0;

    // Settings are reset before the scene is built, so that a run does not depend on what an
    // earlier benchmark in the same process left behind. All building, including the first Sync,
    // happens here and thus outside the timed loops.
    explicit OurRace(bool withRagdolls) {
        Log::ClearSinks();
        RegisterPhysicsTypes();
        Physics::ResetSettings();
        engine.NewScene("Race");
        Scene& s = engine.ActiveScene();
        for (const BoxDesc& b : kTrack) {
            GameObject& go = s.CreateObject("Track");
            go.transform().SetPosition(b.position);
            go.AddComponent<BoxCollider>().size = b.size;
        }
        for (const BoxDesc& b : kTriggers) {
            GameObject& go = s.CreateObject("Trigger");
            go.transform().SetPosition(b.position);
            auto& box = go.AddComponent<BoxCollider>();
            box.size = b.size;
            box.isTrigger = true;
        }
        for (float x : kCartX) {
            GameObject& go = s.CreateObject("Cart");
            go.transform().SetPosition({x, 0, 0});
            auto& rb = go.AddComponent<Rigidbody>();
            // Step places the carts itself, so they have to be bodies that follow their transform
            // and are not pushed by contacts or gravity.
            rb.isKinematic = true;
            auto& box = go.AddComponent<BoxCollider>();
            box.size = kCartSize;
            // The transform's origin is at the underside of the box, level with the track. The
            // bare cart has its origin in the middle of the box instead, at y = 0.4, which is why
            // the two down-ray benchmarks compute their start differently.
            box.center = {0, kCartSize.y / 2, 0};
            carts.push_back(&go.transform());
        }
        if (withRagdolls)
            for (Vector3 drop : kRagdollDrop)
                AddRagdoll(s, drop);
        world = &s.System<PhysicsWorld>();
        world->Sync();
    }

    // Builds the parts as a hierarchy of objects, each placed relative to its parent. While
    // nothing is rotated this gives the same world positions as PartWorld.
    void AddRagdoll(Scene& s, Vector3 drop) {
        std::vector<GameObject*> parts;
        std::vector<Transform*> transforms;
        for (const PartDesc& p : kRagdoll) {
            GameObject* parent = p.parent >= 0 ? parts[static_cast<size_t>(p.parent)] : nullptr;
            GameObject& go = s.CreateObject("Limb", parent);
            // The root has no parent, so its local position is its world position and takes the
            // drop point. Its own offset in the table is zero, which keeps it in agreement with
            // PartWorld.
            go.transform().SetLocalPosition(p.parent >= 0 ? p.local : drop);
            if (p.shape == Shape::Box)
                go.AddComponent<BoxCollider>().size = p.dims;
            else if (p.shape == Shape::Sphere)
                go.AddComponent<SphereCollider>().radius = p.dims.x;
            else {
                auto& c = go.AddComponent<CapsuleCollider>();
                c.radius = p.dims.x;
                c.height = p.dims.y;
                c.direction = static_cast<int>(p.dims.z);
            }
            auto& rb = go.AddComponent<Rigidbody>();
            rb.mass = p.mass;
            limbs.push_back(&rb);
            // The root gets no joint, which makes ten joints for eleven parts. The parent's
            // Rigidbody exists by now because each earlier pass of the loop added one.
            if (parent) {
                auto& j = go.AddComponent<CharacterJoint>();
                j.connectedBody = parent->GetComponent<Rigidbody>();
                j.anchor = p.anchor;
            }
            parts.push_back(&go);
            transforms.push_back(&go.transform());
        }
        ragdolls.push_back(transforms);
    }

    // Kept out of line, as in BareRace, so both races are timed through a real call. The carts
    // move before the physics runs, so a step works with their new positions; the first call puts
    // them at z = 0.2.
    [[gnu::noinline]] void Step() {
        ++step;
        for (size_t i = 0; i < carts.size(); ++i)
            carts[i]->SetPosition({kCartX[i], 0, CartZ(step)});
        world->FixedStep(kStep);
        world->AfterFixedStep();
    }

    // Gives 0 to 22 with both ragdolls present and 0 without any. RunRestingSteps calls it by this
    // name on either race.
    int Awake() {
        int n = 0;
        for (Rigidbody* rb : limbs)
            n += !rb->IsSleeping();
        return n;
    }

    // Puts each part back in its starting pose. Rows run parent first, so a child's world pose is
    // written after its parent has moved. Velocities are cleared as well, or the ragdolls would
    // start the new drop with the speed of the old one.
    void ResetRagdolls() {
        for (size_t r = 0; r < ragdolls.size(); ++r)
            for (size_t i = 0; i < ragdolls[r].size(); ++i)
                ragdolls[r][i]->SetPositionAndRotation(PartWorld(static_cast<int>(i), kRagdollDrop[r]),
                                                       Quat::Identity());
        for (Rigidbody* rb : limbs) {
            rb->SetVelocity({0, 0, 0});
            rb->SetAngularVelocity({0, 0, 0});
        }
    }
};

// ---- bare Bullet --------------------------------------------------------------------------------

btScalar Damping(float drag, float dt) {
    // Turns a drag that divides the velocity by 1 + drag * dt each step into Bullet's damping,
    // which multiplies it by (1 - damping)^dt. For drag 0.05 and dt 0.02 the result is about
    // 0.0488, and 0.9512^0.02 is 1 / 1.001 again. dt must be above zero.
    return drag <= 0 ? 0 : 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

// Bullet keeps raw pointers, so this struct owns everything. Members are destroyed in reverse
// order: joints go before the bodies they link, bodies before their motion states and shapes, and
// the world before the solver, broadphase and dispatcher it was given.
struct BareRace {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostCallback;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
    // Entry i drives carts[i]. The limbs have no motion state, so nothing may be added here for
    // them without breaking that pairing.
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> carts, limbs;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    // Scratch list kept between steps so that its storage is reused and the overlap search does
    // not allocate each time.
    btManifoldArray manifolds;
    int step = 0;
    // Number of trigger and body pairs found touching in the latest step. Step counts it afresh
    // each time.
    int overlaps = 0;

    // With withTriggers false the ghost list stays empty, so the overlap loop in Step has nothing
    // to visit and the bodies are all that is paid for.
    explicit BareRace(bool withRagdolls, bool withTriggers = true) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Has to be set before the ghosts are added. This callback is what fills each ghost's own
        // pair cache, and without it those caches would stay empty.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
        for (const BoxDesc& b : kTrack) {
            auto& obj = statics.emplace_back(std::make_unique<btCollisionObject>());
            obj->setCollisionShape(Box(b.size * 0.5f));
            obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(b.position)));
            world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        // Both choices must become one type, hence the spans. The empty one makes the loop run
        // zero times.
        for (const BoxDesc& b : withTriggers ? std::span(kTriggers) : std::span<const BoxDesc>()) {
            auto& ghost = ghosts.emplace_back(std::make_unique<btPairCachingGhostObject>());
            ghost->setCollisionShape(Box(b.size * 0.5f));
            ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(b.position)));
            // Contacts are still computed for the ghost but push nothing, which is what Step needs
            // to read exact overlaps.
            ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(ghost.get(), btBroadphaseProxy::SensorTrigger,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^
                                         btBroadphaseProxy::SensorTrigger);
        }
        // The cart box sits on the track: its centre half a height above the cart's origin.
        btCollisionShape* cartShape = Box(kCartSize * 0.5f);
        for (float x : kCartX) {
            // A kinematic body takes its pose from its motion state during the step, so Step moves
            // a cart by writing here and not to the body.
            auto& motion = motions.emplace_back(std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), btVector3(x, kCartSize.y / 2, 0))));
            // Mass 0 means no inertia is needed. It also makes Bullet mark the body static, so the
            // kinematic flag is added to the existing flags.
            btRigidBody::btRigidBodyConstructionInfo info(0, motion.get(), cartShape);
            auto& body = carts.emplace_back(std::make_unique<btRigidBody>(info));
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            world.addRigidBody(body.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            // Must follow addRigidBody, which puts a body marked static to sleep. Bullet does not
            // read the motion state of a sleeping kinematic body, so the cart would stand still.
            body->forceActivationState(DISABLE_DEACTIVATION);
        }
        if (withRagdolls)
            for (Vector3 drop : kRagdollDrop)
                AddRagdoll(drop);
    }

    // Takes half extents. The shape is owned through a pointer, so the returned address stays
    // valid when the vector grows.
    btCollisionShape* Box(Vector3 half) {
        shapes.push_back(std::make_unique<btBoxShape>(Bt(half)));
        return shapes.back().get();
    }

    // `first` is where this ragdoll begins in limbs, and turns a parent's row into an index there.
    // For the second ragdoll first is 11, so part 4, whose parent is row 3, is joined to limb 14.
    void AddRagdoll(Vector3 drop) {
        size_t first = limbs.size();
        for (int i = 0; i < 11; ++i) {
            const PartDesc& p = kRagdoll[i];
            // Bullet's capsules take the length between the cap centres, so two radii come off the
            // full height: 0.3 with radius 0.05 becomes 0.2.
            btCollisionShape* shape;
            if (p.shape == Shape::Box)
                shape = Box(p.dims * 0.5f);
            else if (p.shape == Shape::Sphere)
                shape = shapes.emplace_back(std::make_unique<btSphereShape>(p.dims.x)).get();
            else if (p.dims.z == 0)
                shape =
                    shapes.emplace_back(std::make_unique<btCapsuleShapeX>(p.dims.x, p.dims.y - 2 * p.dims.x))
                        .get();
            else
                shape =
                    shapes.emplace_back(std::make_unique<btCapsuleShape>(p.dims.x, p.dims.y - 2 * p.dims.x))
                        .get();
            btVector3 inertia;
            shape->calculateLocalInertia(p.mass, inertia);
            // There is no motion state to supply a pose, so the start transform is set in the info
            // before the body is constructed from it.
            btRigidBody::btRigidBodyConstructionInfo info(p.mass, nullptr, shape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(PartWorld(i, drop)));
            auto& body = limbs.emplace_back(std::make_unique<btRigidBody>(info));
            // No linear damping, and an angular drag of 0.05 converted for this step length.
            body->setDamping(0, Damping(0.05f, kStep));
            world.addRigidBody(body.get());
            if (p.parent < 0)
                continue;
            // The same frames as CharacterJoint builds: twist about x, the twist range centred.
            btRigidBody& parent = *limbs[first + static_cast<size_t>(p.parent)];
            // Both frames describe the same point, one in the part's space and one in the
            // parent's. Nothing is rotated yet, so the difference of world positions is already in
            // the parent's space: for the head 0.32 - 0.15 = 0.17 up.
            btTransform frameA(btQuaternion(btVector3(1, 0, 0), 25 * SIMD_RADS_PER_DEG), Bt(p.anchor));
            btTransform frameB(btQuaternion::getIdentity(),
                               Bt(PartWorld(i, drop) + p.anchor - PartWorld(p.parent, drop)));
            auto joint = std::make_unique<btConeTwistConstraint>(*body, parent, frameA, frameB);
            // Swing may reach 40 degrees about either axis. Twist may reach 45 each way around the
            // 25 degree offset in frameA.
            joint->setLimit(40 * SIMD_RADS_PER_DEG, 40 * SIMD_RADS_PER_DEG, 45 * SIMD_RADS_PER_DEG);
            // True stops the two linked parts from colliding. The upper arm begins 0.13 from the
            // spine's axis, inside its half width of 0.15, so they would otherwise push each other
            // apart.
            world.addConstraint(joint.get(), true);
            joints.push_back(std::move(joint));
        }
    }

    [[gnu::noinline]] void Step() {
        ++step;
        for (size_t i = 0; i < carts.size(); ++i)
            motions[i]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(kCartX[i], kCartSize.y / 2, CartZ(step))));
        // Zero substeps makes Bullet take one step of exactly kStep, with no leftover time carried
        // over.
        world.stepSimulation(kStep, 0);
        // Exact trigger overlaps: the ghosts' pairs with a touching contact point.
        overlaps = 0;
        for (auto& ghost : ghosts) {
            btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
            for (int p = 0; p < pairs.size(); ++p) {
                // The ghost's pairs say only that bounding boxes meet. The contacts hang on the
                // world's own entry for the same pair, which has no algorithm if the narrow phase
                // has not handled it.
                btBroadphasePair* pair =
                    world.getPairCache()->findPair(pairs[p].m_pProxy0, pairs[p].m_pProxy1);
                if (!pair || !pair->m_algorithm)
                    continue;
                // getAllContactManifolds appends, so the previous pair's manifolds must go first.
                manifolds.resize(0);
                pair->m_algorithm->getAllContactManifolds(manifolds);
                // One contact at zero or negative distance settles it and ends both loops. A
                // positive distance means the shapes are near but still apart.
                bool touching = false;
                for (int m = 0; m < manifolds.size() && !touching; ++m)
                    for (int c = 0; c < manifolds[m]->getNumContacts() && !touching; ++c)
                        touching = manifolds[m]->getContactPoint(c).getDistance() <= 0;
                overlaps += touching;
            }
        }
    }

    int Awake() {
        int n = 0;
        for (auto& b : limbs)
            n += b->isActive();
        return n;
    }

    void ResetRagdolls() {
        // Limbs lie in blocks of 11, so limb 14 is part 3 of ragdoll 1.
        for (size_t i = 0; i < limbs.size(); ++i) {
            btRigidBody& b = *limbs[i];
            b.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                            Bt(PartWorld(static_cast<int>(i % 11), kRagdollDrop[i / 11]))));
            // Bullet keeps this second pose apart from the first. Left alone, it would still hold
            // the place where the limb landed.
            b.setInterpolationWorldTransform(b.getWorldTransform());
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            // A limb that fell asleep would otherwise hang at its drop point.
            b.activate(true);
        }
    }

    // The vectors below the world are destroyed before it, so everything is taken out first,
    // constraints ahead of the bodies they refer to. Going backwards keeps the indexes still to be
    // visited valid as the array shrinks.
    ~BareRace() {
        for (auto& j : joints)
            world.removeConstraint(j.get());
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
};

// ---- benchmarks ---------------------------------------------------------------------------------

template <class Race, class... Options>
void RunSteps(benchmark::State& state, bool withRagdolls, Options... options) {
    // Any further options go to the race's constructor after withRagdolls; the bodies-only
    // benchmarks pass false there to leave out the triggers.
    Race race(withRagdolls, options...);
    for (int i = 0; i < 10; ++i) // past the first steps' building and pair set-up
        race.Step();
    int sinceReset = 0;
    for (auto _ : state) {
        race.Step();
        // The counter moves in ragdoll runs alone. Putting the ragdolls back is kept out of the
        // timing, but the steps after it are timed as usual.
        if (withRagdolls && ++sinceReset == kRagdollReset) {
            state.PauseTiming();
            race.ResetRagdolls();
            sinceReset = 0;
            state.ResumeTiming();
        }
    }
}

// After the ragdolls have come to rest inside the out zone.
template <class Race>
void RunRestingSteps(benchmark::State& state) {
    Race race(true);
    // Stops at the first step that finds every limb asleep, or after 1500 steps, which is 30
    // simulated seconds.
    for (int i = 0; i < 1500 && race.Awake() > 0; ++i)
        race.Step();
    for (auto _ : state)
        race.Step();
    // Read after the timing, so the report shows whether the limbs were asleep at the end: 0 means
    // all of them.
    state.counters["awake"] = race.Awake();
}

void BM_RaceStep_Ours(benchmark::State& state) {
    RunSteps<OurRace>(state, false);
}
void BM_RaceStep_Bare(benchmark::State& state) {
    RunSteps<BareRace>(state, false);
}
void BM_RaceStep_BareBodiesOnly(benchmark::State& state) {
    RunSteps<BareRace>(state, false, false);
}
void BM_RagdollStep_BareBodiesOnly(benchmark::State& state) {
    RunSteps<BareRace>(state, true, false);
}
void BM_RagdollStep_Ours(benchmark::State& state) {
    RunSteps<OurRace>(state, true);
}
void BM_RagdollStep_Bare(benchmark::State& state) {
    RunSteps<BareRace>(state, true);
}

void BM_RestingStep_Ours(benchmark::State& state) {
    RunRestingSteps<OurRace>(state);
}
void BM_RestingStep_Bare(benchmark::State& state) {
    RunRestingSteps<BareRace>(state);
}

void BM_DownRay_Ours(benchmark::State& state) {
    OurRace race(false);
    // One step first, so that the ray meets a world that has already been stepped, with the carts
    // at z = 0.2.
    race.Step();
    // The raise of 0.4 starts the ray at the middle of the cart's box, where the bare ray starts.
    // With length 2.5 it ends at y = -2.1, below the track's top.
    Vector3 from = race.carts[0]->Position() + Vector3(0, 0.4f, 0);
    RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Physics::Raycast(from, {0, -1, 0}, 2.5f, Physics::kDefaultRaycastLayers, hit));
}

void BM_DownRay_Bare(benchmark::State& state) {
    BareRace race(false);
    race.Step();
    btVector3 from = race.carts[0]->getWorldTransform().getOrigin();
    btVector3 to = from - btVector3(0, 2.5f, 0);
    for (auto _ : state) {
        // Made anew for each ray because it remembers the closest hit so far, which would shorten
        // the next one.
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        race.world.rayTest(from, to, callback);
        benchmark::DoNotOptimize(callback.hasHit());
    }
}

} // namespace

// Each benchmark runs seven times and reports just the mean, median and spread.
BENCHMARK(BM_RaceStep_Bare)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceStep_BareBodiesOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceStep_Ours)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RagdollStep_Bare)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RagdollStep_BareBodiesOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RagdollStep_Ours)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RestingStep_Bare)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RestingStep_Ours)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_DownRay_Bare)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_DownRay_Ours)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
