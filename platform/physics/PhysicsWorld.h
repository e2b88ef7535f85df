#pragma once
// PhysicsWorld: the Bullet world of one scene (scene.System<PhysicsWorld>()), created when the first body,
// collider or joint of the scene registers. The engine calls FixedStep then AfterFixedStep in every
// physics step (0.02 s), after the FixedUpdate hooks.
//
// A step: (1) the colliders' and bodies' fields and static colliders' transforms are compared with what
// the world built, and changed ones rebuilt; (2) kinematic bodies take their transforms' poses, dynamic
// bodies whose transforms were moved are teleported, velocities and forces given since the last step are
// applied; (3) Bullet steps once by exactly dt; (4) dynamic bodies write their poses back to their
// transforms, parents before children; (5) the triggers' overlaps are found (only against bodies and what
// follows them, an exact test only where bounds overlap, none for sleeping bodies in a resting trigger) and
// compared with the last step's. AfterFixedStep then delivers the enter, stay and exit calls: never from
// inside Bullet. Static objects are never stepped: their bounds are refreshed when they move.
//
// Ray casts go through Physics (Physics.h), which asks the world of every loaded scene. Queries see the
// poses of the last step (as with other engines' default of not syncing transforms before queries;
// Physics::SyncTransforms forces it) but always include colliders added since.

#include "Math.h"
#include "RaycastHit.h"
#include "Scene.h"

#include <memory>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace ec {

class Rigidbody;
class Collider;
class Joint;

namespace detail {
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;
class LayerFilter;
class TriggerTracker;
} // namespace detail

class PhysicsWorld final : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;
    void AfterFixedStep() override;

    // Builds what was added or changed in structure since the last step (done before every step and query).
    void Sync();
    // Also takes the current transform poses of kinematic bodies and static colliders.
    void SyncTransforms();

    // The nearest hit within maxDistance on the layers of layerMask; direction must be a unit vector.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, bool hitTriggers,
                 RaycastHit& hit);
    // Every collider hit (its nearest point), appended to out unsorted.
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                    bool hitTriggers, std::vector<RaycastHit>& out);

    void SetGravity(Vector3 gravity);
    // Re-reads the layer collision matrix for every object (Physics::IgnoreLayerCollision calls it).
    void RefreshLayerFilter();

    // What the world holds, for tests, benchmarks and leak checks.
    int CollisionObjectCount() const;
    int ConstraintCount() const;
    size_t BodyCount() const { return bodies.size(); }
    size_t ColliderCount() const { return colliders.size(); }
    size_t TriggerOverlapCount() const;
    btDiscreteDynamicsWorld& Bullet() { return *world; }

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;

    Scene& scene;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<detail::LayerFilter> filter;
    std::unique_ptr<detail::TriggerTracker> triggers;

    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;        // registration order
    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders; // registration order
    std::vector<std::unique_ptr<detail::JointRecord>> joints;
    std::vector<detail::ColliderRecord*> unplaced;           // waiting to be given to a body or made static
    std::vector<std::pair<int, detail::BodyRecord*>> moving; // scratch of the write-back
    // The overlap pass's lists: triggers, objects of bodies and what follows them, static triggers.
    std::vector<detail::ColliderRecord*> triggerList;
    std::vector<const btCollisionObject*> pairCandidates;
    std::vector<const btCollisionObject*> staticTriggers;
    bool structureDirty = false;
    bool jointsDirty = false;
    bool pairListsDirty = true; // the overlap pass's lists of objects need making again
    uint64_t nextSerial = 1;
    float stepTime = 0.02f;

    // Registration, called by the components' enable and disable hooks.
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Joint& j);
    void Remove(Joint& j);

    // Structure.
    void Unplace(detail::ColliderRecord& c);
    void Place(detail::ColliderRecord& c);
    void BuildShape(detail::ColliderRecord& c);
    void RebuildBody(detail::BodyRecord& b);
    void Detach(detail::BodyRecord& b);
    void AddBodyToWorld(detail::BodyRecord& b);
    void BuildObject(detail::ColliderRecord& c);
    void DestroyObject(detail::ColliderRecord& c);
    void ApplySettings(detail::BodyRecord& b);
    void BuildJoint(detail::JointRecord& j);
    void DropJoint(detail::JointRecord& j);
    void DropJointsOf(const detail::BodyRecord& b);
    void Reinsert(btCollisionObject& object);

    // The step.
    void CheckColliders();
    bool CheckFields(detail::ColliderRecord& c);
    void CheckJoints();
    void PrepareBodies();
    void ApplyForces(detail::BodyRecord& b);
    void WriteBack();
    void WriteBody(detail::BodyRecord& b);
    void FollowBody(detail::BodyRecord& b);
    bool ReadPose(detail::BodyRecord& b, Vector3& position, Quaternion& rotation);
    void CollectTriggers();

    template <class Callback>
    void CastRay(Vector3 origin, Vector3 direction, float maxDistance, Callback& callback);
    void FillHit(const detail::ColliderRecord& c, const btCollisionObject& object, Vector3 origin,
                 Vector3 direction, float distance, Vector3 normal, int triangle, RaycastHit& hit) const;
};

} // namespace ec
