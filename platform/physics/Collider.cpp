/*
 * Ties a collider to its scene's PhysicsWorld and builds the Bullet shapes of the primitive kinds.
 * Enabling adds it to the world; disabling or destroying removes it through `record`, which is
 * null while there is nothing to remove. Subclasses supply a ShapeDesc, which Accepts checks and
 * BuildShape turns into a shape.
 */
#include "Collider.h"

#include "BulletConvert.h"
#include "GameObject.h"
#include "Log.h"
#include "PhysicsRecords.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "Scene.h"

#include <algorithm>
#include <fmt/format.h>

namespace ec {

// Covers a collider destroyed while still registered, so that the world does not keep hold of a
// dead object.
Collider::~Collider() {
    if (record)
        record->world->Remove(*this);
}

void Collider::OnEnable() {
    if (Scene* s = gameObject().GetScene())
        s->System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (record)
        record->world->Remove(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Once placed, the world's record decides, and no body there means static geometry; before
    // that, the hierarchy is searched.
    if (record && record->placed)
        return record->body ? record->body->rb : nullptr;
    return gameObject().GetComponentInParent<Rigidbody>();
}

std::string Collider::Describing() const {
    return fmt::format("{} '{}'", GetTypeInfo().name, gameObject().Path());
}

bool Collider::Accepts(const detail::ShapeDesc& d) const {
    std::string problem = detail::ShapeProblem(d);
    if (problem.empty())
        return true;
    Log::Errorf("{}: {}; refused", Describing(), problem);
    return false;
}

std::unique_ptr<btCollisionShape> Collider::BuildShape(const detail::ShapeDesc& d, Vector3 scale) const {
    // A mirrored object has negative scale, but its shape needs positive sizes.
    Vector3 s = glm::abs(scale);
    switch (d.kind) {
    case detail::ShapeKind::Box: {
        Vector3 half = d.size * s * 0.5f;
        float smallest = std::min({half.x, half.y, half.z});
        // A scale of 0 on one axis leaves no volume, hence no shape.
        if (!(smallest > 0))
            return nullptr;
        auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
        // Bullet keeps the margin inside the box; a box thinner than two margins needs a smaller one.
        box->setMargin(std::min(smallest, btScalar(0.04)));
        return box;
    }
    case detail::ShapeKind::Sphere: {
        float r = d.size.x * std::max({s.x, s.y, s.z});
        return r > 0 ? std::make_unique<btSphereShape>(r) : nullptr;
    }
    case detail::ShapeKind::Capsule: {
        int axis = d.direction;
        float r = d.size.x * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        if (!(r > 0))
            return nullptr;
        // Bullet's capsule height leaves out the caps: height 2 and radius 0.5 at scale 1 give 2 -
        // 1 = 1.
        float cylinder = std::max(0.0f, d.size.y * s[axis] - 2 * r);
        if (axis == 0)
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (axis == 2)
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case detail::ShapeKind::Mesh:
        break;
    }
    return nullptr;
}

void Collider::CallTriggerHook(int phase, Component& target, Collider& other) {
    // Protected access forbids calling target.OnTriggerEnter here, since `target` is a plain
    // Component; a member pointer named through Collider is allowed.
    if (phase == 0)
        (target.*(&Collider::OnTriggerEnter))(other);
    else if (phase == 1)
        (target.*(&Collider::OnTriggerStay))(other);
    else
        (target.*(&Collider::OnTriggerExit))(other);
}

} // namespace ec
