#pragma once
// LayerFilter: the broadphase pair filter of a physics world: Bullet's group and mask test (static and
// kinematic objects never pair with each other, triggers pair with nothing), then the layer collision
// matrix of Physics. Internal to the physics module.

#include "Physics.h"
#include "PhysicsRecords.h"

namespace ec::detail {

class LayerFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
            return false;
        const CollisionTag* ta = TagOf(a);
        const CollisionTag* tb = TagOf(b);
        return !ta || !tb || Physics::LayersCollide(ta->layer, tb->layer);
    }

    static const CollisionTag* TagOf(const btBroadphaseProxy* p) {
        return static_cast<const CollisionTag*>(
            static_cast<const btCollisionObject*>(p->m_clientObject)->getUserPointer());
    }
};

} // namespace ec::detail
