/*
 * Registers the joint with its scene's physics world when enabled and takes it out when disabled
 * or destroyed. `record` is non-null exactly while the joint is registered; the world sets and
 * clears it.
 */
#include "Joint.h"

#include "GameObject.h"
#include "PhysicsRecords.h"
#include "PhysicsWorld.h"
#include "Scene.h"

namespace ec {

Joint::~Joint() {
    if (record)
        record->world->Remove(*this);
}

void Joint::OnEnable() {
    if (Scene* s = gameObject().GetScene())
        s->System<PhysicsWorld>().Add(*this);
}

void Joint::OnDisable() {
    if (record)
        record->world->Remove(*this);
}

bool Joint::IsActive() const {
    return record && record->constraint;
}

Vector3 Joint::SecondaryAxis() const {
    return {0, 1, 0};
}

std::string Joint::Problem() const {
    return {};
}

} // namespace ec
