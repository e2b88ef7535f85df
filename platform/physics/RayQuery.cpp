// The ray casts of PhysicsWorld: Bullet's ray test with a filter that knows our records, so that the layer
// mask and the trigger switch apply per collider (also to the parts of a compound body), and hits report
// colliders, bodies and mesh texture coordinates.

#include "BulletConvert.h"
#include "Collider.h"
#include "GameObject.h"
#include "LayerFilter.h"
#include "PhysicsRecords.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"

#include <algorithm>

namespace ec {

using namespace detail;

namespace {

// Long enough for any scene, short enough for single-precision hit fractions.
constexpr float kMaxRayLength = 100000.0f;

// One accepted hit in Bullet's terms. The fraction is a share of the cast length, so 0.25 on a 40
// m ray means 10 m. The pointers are borrowed from the world and hold only until its objects are
// next rebuilt.
struct HitInfo {
    btScalar fraction = 1;
    Vector3 normal{0, 0, 0};
    const ColliderRecord* collider = nullptr;
    const btCollisionObject* object = nullptr;
    int triangle = -1;
};

class RayFilter : public btCollisionWorld::RayResultCallback {
public:
    RayFilter(uint32_t m, bool t) : mask(m), hitTriggers(t) {}

    // Bullet's early test per object, before any shape is tested. The parts of a body may lie on
    // different layers, so a body passes here if it has any solid at all, and addSingleResult
    // judges the part that was really hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const CollisionTag* tag = LayerFilter::TagOf(proxy);
        if (!tag)
            return false;
        if (tag->kind == TagKind::Body)
            return !static_cast<const BodyRecord*>(tag)->solids.empty();
        return Accepts(*static_cast<const ColliderRecord*>(tag));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        HitInfo h;
        h.collider = Resolve(r, h.triangle);
        // Returning the unchanged closest fraction leaves the ray at its current length, so a
        // refused collider does not hide what lies behind it.
        if (!h.collider || !Accepts(*h.collider))
            return m_closestHitFraction;
        h.fraction = r.m_hitFraction;
        h.object = r.m_collisionObject;
        h.normal = FromBt(normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        Take(h);
        return m_closestHitFraction;
    }

protected:
    virtual void Take(const HitInfo& h) = 0;

private:
    uint32_t mask;
    bool hitTriggers;

    bool Accepts(const ColliderRecord& c) const {
        if (c.IsTrigger() && !hitTriggers)
            return false;
        // The layer is read at query time, so a changed layer counts at once. The range is tested
        // before the shift because shifting a 32-bit mask by a negative number or by 32 and more
        // is undefined. Layer 3 passes a mask of 8: 8 >> 3 is 1.
        int layer = c.collider->gameObject().Layer();
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
    }

    // The collider a hit landed on: a compound body reports the part's index (as the triangle index of the
    // shape information), a mesh reports its triangle.
    static const ColliderRecord* Resolve(const btCollisionWorld::LocalRayResult& r, int& triangle) {
        const auto* tag = static_cast<const CollisionTag*>(r.m_collisionObject->getUserPointer());
        if (!tag)
            return nullptr;
        if (tag->kind == TagKind::Collider) {
            const auto* c = static_cast<const ColliderRecord*>(tag);
            if (c->applied.kind == ShapeKind::Mesh && r.m_localShapeInfo)
                triangle = r.m_localShapeInfo->m_triangleIndex;
            return c;
        }
        const auto* b = static_cast<const BodyRecord*>(tag);
        // A single solid needs no index, and Bullet passes no shape information for a plain convex
        // shape, so this case must come before the null test below. The triangle stays -1 here.
        if (b->solids.size() == 1)
            return b->solids[0];
        if (!r.m_localShapeInfo)
            return nullptr;
        // The part index is used directly as a position in solids, so the children of the compound
        // shape must keep the same order as that list.
        int part = r.m_localShapeInfo->m_triangleIndex;
        return part >= 0 && static_cast<size_t>(part) < b->solids.size()
                   ? b->solids[static_cast<size_t>(part)]
                   : nullptr;
    }
};

class NearestHit final : public RayFilter {
public:
    using RayFilter::RayFilter;
    HitInfo best;
    bool found = false;

protected:
    // Lowering m_closestHitFraction lets Bullet skip whatever is farther. After hits at 0.6 and
    // 0.4, one at 0.5 is dropped; on a tie the first hit stays.
    void Take(const HitInfo& h) override {
        if (found && h.fraction >= best.fraction)
            return;
        best = h;
        found = true;
        m_closestHitFraction = h.fraction;
        m_collisionObject = h.object;
    }
};

// Leaves m_closestHitFraction at 1, so no hit shortens the ray and colliders behind others are
// still reported.
class EveryHit final : public RayFilter {
public:
    using RayFilter::RayFilter;
    std::vector<HitInfo> hits;

protected:
    void Take(const HitInfo& h) override {
        // One hit per collider, its nearest (a mesh may be crossed at several triangles).
        for (HitInfo& e : hits)
            if (e.collider == h.collider) {
                if (h.fraction < e.fraction)
                    e = h;
                return;
            }
        hits.push_back(h);
        m_collisionObject = h.object;
    }
};

// Solves p = a + v(b - a) + w(c - a) by least squares, so a point slightly off the plane still
// gets weights. With a = (0, 0, 0), b = (2, 0, 0), c = (0, 2, 0) and p = (0.5, 1, 0), denom is 16,
// v is 0.25 and w is 0.5, giving (0.25, 0.25, 0.5).
Vector3 Barycentric(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 v0 = b - a, v1 = c - a, v2 = p - a;
    float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
    float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
    float denom = d00 * d11 - d01 * d01;
    // A triangle whose edges are parallel or of no length makes the divisor vanish; all weight
    // then goes to its first corner.
    if (std::fabs(denom) < 1e-20f)
        return {1, 0, 0};
    float v = (d11 * d20 - d01 * d21) / denom;
    float w = (d00 * d21 - d01 * d20) / denom;
    return {1 - v - w, v, w};
}

} // namespace

template <class Callback>
void PhysicsWorld::CastRay(Vector3 origin, Vector3 direction, float length, Callback& callback) {
    // Must come before the ray test: it can rebuild objects, and the callback keeps pointers to
    // them until FillHit has read them.
    Sync();
    world->rayTest(ToBt(origin), ToBt(origin + direction * length), callback);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           bool hitTriggers, RaycastHit& hit) {
    // Keeps the ray's end finite when maxDistance is infinite. The fraction must be multiplied by
    // this clamped length, not by maxDistance: 0.002 of 100000 is 200 m.
    float length = std::min(maxDistance, kMaxRayLength);
    NearestHit callback(layerMask, hitTriggers);
    CastRay(origin, direction, length, callback);
    if (!callback.found)
        return false;
    const HitInfo& h = callback.best;
    FillHit(*h.collider, *h.object, origin, direction, h.fraction * length, h.normal, h.triangle, hit);
    return true;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                              bool hitTriggers, std::vector<RaycastHit>& out) {
    float length = std::min(maxDistance, kMaxRayLength);
    EveryHit callback(layerMask, hitTriggers);
    CastRay(origin, direction, length, callback);
    for (const HitInfo& h : callback.hits) {
        out.emplace_back();
        FillHit(*h.collider, *h.object, origin, direction, h.fraction * length, h.normal, h.triangle,
                out.back());
    }
}

void PhysicsWorld::FillHit(const ColliderRecord& c, const btCollisionObject& object, Vector3 origin,
                           Vector3 direction, float distance, Vector3 normal, int triangle,
                           RaycastHit& hit) const {
    hit.distance = distance;
    hit.point = origin + direction * distance;
    hit.normal = Vec3::Normalized(normal);
    hit.collider = c.collider;
    Rigidbody* rb = c.body ? c.body->rb : nullptr;
    hit.rigidbody = rb;
    hit.transform = rb ? &rb->transform() : &c.collider->transform();
    hit.triangleIndex = triangle;
    // Cleared before the early return below, so that a RaycastHit the caller uses again does not
    // keep the values of an earlier mesh hit.
    hit.textureCoord = {0, 0};
    hit.barycentricCoordinate = {0, 0, 0};
    const TriangleMesh* mesh = c.builtMesh.get();
    if (!mesh || triangle < 0 || static_cast<size_t>(triangle) >= mesh->TriangleCount())
        return;
    // Barycentric weights survive the object's affine transform: work in the shape's own space.
    Vector3 local = FromBt(object.getWorldTransform().invXform(ToBt(hit.point)));
    size_t base = static_cast<size_t>(triangle) * 3;
    // The object's transform undoes only rotation and translation, so the mesh vertices are
    // multiplied by the scale the shape was built with to meet the local point.
    Vector3 s = c.builtScale;
    hit.barycentricCoordinate =
        Barycentric(local, mesh->vertices[mesh->indices[base]] * s,
                    mesh->vertices[mesh->indices[base + 1]] * s, mesh->vertices[mesh->indices[base + 2]] * s);
    hit.textureCoord = mesh->TextureCoordAt(triangle, hit.barycentricCoordinate);
}

} // namespace ec
