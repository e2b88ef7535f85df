/*
 * Collect runs after a world step: it moves the last overlaps to `previous`, gathers nearby
 * objects for each trigger, lets Test filter them and record overlaps in `current`, and merges the
 * two sorted lists into events. Test asks Reuse for last step's answer first and otherwise has
 * Touching fill the scratch list of touched parts. Deliver later calls the hooks, working from
 * object ids since hooks may change the scene. Both overlap lists hold raw record pointers, so
 * Forget must run before a record goes away.
 */
#include "TriggerTracker.h"

#include "Collider.h"
#include "Engine.h"
#include "Physics.h"
#include "PhysicsRecords.h"
#include "Rigidbody.h"
#include "ShapeOverlap.h"

#include <algorithm>

namespace ec::detail {

namespace {

// Fed by the broadphase tree, which can also return static geometry and the trigger itself; Test
// turns those away.
struct Collector final : btBroadphaseAabbCallback {
    explicit Collector(std::vector<const btCollisionObject*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& out;
};

// Collects which parts of `other` touch the trigger: the child index for a compound body, -1 otherwise.
struct Touch final : btCollisionWorld::ContactResultCallback {
    Touch(const btCollisionObject* o, std::vector<int>& i) : other(o), indices(i) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
        // Bullet also reports points that are near but still apart; a positive distance is a gap,
        // not a touch.
        if (cp.getDistance() > 0)
            return 0;
        any = true;
        // Bullet may hand the two objects over in either order, so the side belonging to `other`
        // is looked up.
        int index = w0->getCollisionObject() == other ? index0 : index1;
        // Several contact points can fall on one part; it is listed once.
        if (std::find(indices.begin(), indices.end(), index) == indices.end())
            indices.push_back(index);
        return 0;
    }
    const btCollisionObject* other;
    std::vector<int>& indices;
    bool any = false;
};

constexpr const char* kHookNames[3] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};

// Above this many trigger-candidate pairs the broadphase tree finds the candidates faster than a walk.
constexpr size_t kBroadphaseAbove = 1024;

bool BoundsOverlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin,
                   const btVector3& bMax) {
    return aMin.x() <= bMax.x() && aMax.x() >= bMin.x() && aMin.y() <= bMax.y() && aMax.y() >= bMin.y() &&
           aMin.z() <= bMax.z() && aMax.z() >= bMin.z();
}

// Whether an axis-aligned box lies wholly inside a (turned) box.
bool BoxContains(const btBoxShape& box, const btTransform& t, const btVector3& lo, const btVector3& hi) {
    btVector3 centre = t.invXform((lo + hi) * btScalar(0.5));
    btVector3 half = (hi - lo) * btScalar(0.5);
    const btMatrix3x3& r = t.getBasis();
    // The world box's half reach along each of the trigger's axes, which are the matrix columns. A
    // cube of half size 0.5 against a trigger turned 45 degrees about z reaches about 0.707 on x
    // and y, so it needs half extents of at least that.
    btVector3 reach(btFabs(r[0][0]) * half.x() + btFabs(r[1][0]) * half.y() + btFabs(r[2][0]) * half.z(),
                    btFabs(r[0][1]) * half.x() + btFabs(r[1][1]) * half.y() + btFabs(r[2][1]) * half.z(),
                    btFabs(r[0][2]) * half.x() + btFabs(r[1][2]) * half.y() + btFabs(r[2][2]) * half.z());
    btVector3 e = box.getHalfExtentsWithMargin();
    return btFabs(centre.x()) + reach.x() <= e.x() && btFabs(centre.y()) + reach.y() <= e.y() &&
           btFabs(centre.z()) + reach.z() <= e.z();
}

} // namespace

void TriggerTracker::Collect(btCollisionWorld& world, const std::vector<ColliderRecord*>& triggers,
                             const std::vector<const btCollisionObject*>& candidates,
                             const std::vector<const btCollisionObject*>& staticTriggers) {
    // Swapping reuses both buffers. `previous` arrives sorted, which Reuse's search and the merge
    // below need.
    std::swap(previous, current);
    current.clear();
    events.clear();
    // 10 triggers against 103 objects make 1030 pairs and take the tree; against 102 they make
    // 1020 and are walked.
    bool useBroadphase = triggers.size() * (candidates.size() + staticTriggers.size()) > kBroadphaseAbove;
    for (ColliderRecord* t : triggers) {
        // The broadphase keeps the trigger's bounds (a little wider than the shape): no need to recompute
        // them.
        const btBroadphaseProxy* proxy = t->object->getBroadphaseHandle();
        triggerMin = proxy->m_aabbMin;
        triggerMax = proxy->m_aabbMax;
        found.clear();
        if (useBroadphase) {
            Collector collector(found);
            world.getBroadphase()->aabbTest(triggerMin, triggerMax, collector);
        } else {
            auto near = [&](const std::vector<const btCollisionObject*>& list) {
                for (const btCollisionObject* o : list) {
                    const btBroadphaseProxy* p = o->getBroadphaseHandle();
                    if (p && BoundsOverlap(triggerMin, triggerMax, p->m_aabbMin, p->m_aabbMax))
                        found.push_back(o);
                }
            };
            near(candidates);
            if (t->body) // a trigger on a body also meets the static triggers
                near(staticTriggers);
        }
        for (const btCollisionObject* o : found)
            Test(world, *t, *o);
    }
    // Test adds pairs in whatever order the search found them; sorting by serial makes the event
    // order independent of that.
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end(),
                              [](const Overlap& a, const Overlap& b) { return !(a < b) && !(b < a); }),
                  current.end());

    // Both lists are sorted by pair: one merge walk gives the enters, stays and exits in pair order.
    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
        // With pairs A < B < C, previous {A, B} and current {B, C} give exit A, stay B, enter C.
        if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
            events.push_back({2, previous[i].trigger->collider->Id(), previous[i].other->collider->Id()});
            ++i;
        } else if (i == previous.size() || current[j] < previous[i]) {
            events.push_back({0, current[j].trigger->collider->Id(), current[j].other->collider->Id()});
            ++j;
        } else {
            events.push_back({1, current[j].trigger->collider->Id(), current[j].other->collider->Id()});
            ++i;
            ++j;
        }
    }
}

void TriggerTracker::Test(btCollisionWorld& world, ColliderRecord& t, const btCollisionObject& object) {
    auto* tag = static_cast<CollisionTag*>(object.getUserPointer());
    if (!tag)
        return;
    if (tag->kind == TagKind::Collider) {
        auto* c = static_cast<ColliderRecord*>(tag);
        // Turned away are the trigger itself, static geometry, two triggers that both lack a body,
        // and colliders of the trigger's own body.
        if (c == &t || (!c->IsTrigger() && !c->body) || (!t.body && !c->body) ||
            (t.body && c->body == t.body))
            return;
        // Two triggers: the one registered first tests the pair.
        if (c->IsTrigger() && c->serial < t.serial)
            return;
        // Reuse comes last because it already copies the old result into `current`.
        if (!Physics::LayersCollide(t.layer, c->layer) || Reuse(t, c->body, c))
            return;
        Touching(world, t, object);
        if (!touched.empty())
            Add(t, *c);
        return;
    }
    auto* b = static_cast<BodyRecord*>(tag);
    // Triggers on the body have objects of their own, so only its solid parts count here.
    if (t.body == b || b->solids.empty() || Reuse(t, b, nullptr))
        return;
    Touching(world, t, object);
    for (int index : touched) {
        // A body with one solid takes any index, since a lone shape reports -1. Otherwise the
        // index is the compound's child number, which must match the order of `solids`.
        ColliderRecord* part = b->solids.size() == 1 ? b->solids[0]
                               : index >= 0 && static_cast<size_t>(index) < b->solids.size()
                                   ? b->solids[static_cast<size_t>(index)]
                                   : nullptr;
        // Layers are compared per part, as the solids of one body may sit on different layers.
        if (part && Physics::LayersCollide(t.layer, part->layer))
            Add(t, *part);
    }
}

void TriggerTracker::Touching(btCollisionWorld& world, ColliderRecord& t, const btCollisionObject& object) {
    touched.clear();
    const btCollisionShape* mine = t.object->getCollisionShape();
    const btCollisionShape* theirs = object.getCollisionShape();
    // Bounds (taken at the pose after the step) that lie wholly inside a box trigger: every part of the
    // object is inside it.
    if (mine->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btVector3 lo, hi;
        theirs->getAabb(object.getWorldTransform(), lo, hi);
        if (BoxContains(static_cast<const btBoxShape&>(*mine), t.object->getWorldTransform(), lo, hi)) {
            // A lone shape reports -1 and a compound of three reports 0, 1 and 2, the same
            // numbering the convex tests below use.
            int parts =
                theirs->isCompound() ? static_cast<const btCompoundShape*>(theirs)->getNumChildShapes() : 0;
            if (parts == 0)
                touched.push_back(-1);
            for (int i = 0; i < parts; ++i)
                touched.push_back(i);
            return;
        }
    }
    if (mine->isConvex() && theirs->isConvex()) {
        if (ShapesOverlap(*static_cast<const btConvexShape*>(mine), t.object->getWorldTransform(),
                          *static_cast<const btConvexShape*>(theirs), object.getWorldTransform()))
            touched.push_back(-1);
        return;
    }
    if (mine->isConvex() && theirs->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(theirs);
        bool allConvex = true;
        // One concave child sends the whole compound to Bullet's pair test, since ShapesOverlap
        // takes convex shapes only.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            allConvex = allConvex && compound->getChildShape(i)->isConvex();
        if (allConvex) {
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* part = compound->getChildShape(i);
                btTransform at = object.getWorldTransform() * compound->getChildTransform(i);
                btVector3 lo, hi;
                part->getAabb(at, lo, hi);
                // The cheap bounds check goes first, so distant parts of a large body skip the
                // exact test.
                if (BoundsOverlap(triggerMin, triggerMax, lo, hi) &&
                    ShapesOverlap(*static_cast<const btConvexShape*>(mine), t.object->getWorldTransform(),
                                  *static_cast<const btConvexShape*>(part), at))
                    touched.push_back(i);
            }
            return;
        }
    }
    // A triangle mesh on either side: Bullet's own pair test.
    Touch touch(&object, touched);
    world.contactPairTest(t.object.get(), const_cast<btCollisionObject*>(&object), touch);
}

bool TriggerTracker::Reuse(ColliderRecord& t, const BodyRecord* body, const ColliderRecord* single) {
    // Only a resting pair is reused: a trigger that moved, a partner without a body or an awake
    // body is tested afresh.
    if (t.moved || !body || !body->body || body->body->isActive())
        return false;
    // Other serial 0 sorts no later than the trigger's own entries, so the search lands on the
    // first of them.
    Overlap key{t.serial, 0, nullptr, nullptr};
    // With `single` null, the body's triggers are skipped: they are tested as objects of their
    // own.
    for (auto it = std::lower_bound(previous.begin(), previous.end(), key);
         it != previous.end() && it->triggerSerial == t.serial; ++it)
        if (single ? it->other == single : it->other->body == body && !it->other->IsTrigger())
            current.push_back(*it);
    // True even when nothing was copied: the pair did not touch last step and is taken as still
    // apart.
    return true;
}

void TriggerTracker::Add(ColliderRecord& t, ColliderRecord& other) {
    current.push_back({t.serial, other.serial, &t, &other});
}

void TriggerTracker::Forget(const ColliderRecord& c) {
    auto involves = [&](const Overlap& o) {
        return o.trigger == &c || o.other == &c;
    };
    // Queued events are left alone: they hold ids, and Deliver skips those that no longer resolve.
    std::erase_if(previous, involves);
    std::erase_if(current, involves);
}

void TriggerTracker::Deliver() {
    std::vector<Event> list;
    // Taking the events out first keeps the loop steady if a hook leads to another Collect, which
    // clears `events`.
    list.swap(events);
    for (const Event& e : list) {
        auto* trigger = static_cast<Collider*>(Object::Resolve(e.trigger));
        auto* other = static_cast<Collider*>(Object::Resolve(e.other));
        // A collider switched off since the step, even by an earlier hook in this loop, gets no
        // call, exits included.
        if (!trigger || !other || !trigger->IsActiveAndEnabled() || !other->IsActiveAndEnabled())
            continue;
        // Each object hears of the pair once: the trigger's side of the other collider, and back.
        std::pair<ObjectId, ObjectId> targets[4];
        int count = 0;
        auto add = [&](GameObject* go, Collider* arg) {
            if (!go)
                return;
            // A collider on the same object as its Rigidbody would otherwise add that object
            // twice.
            for (int k = 0; k < count; ++k)
                if (targets[k].first == go->Id() && targets[k].second == arg->Id())
                    return;
            targets[count++] = {go->Id(), arg->Id()};
        };
        add(&trigger->gameObject(), other);
        if (Rigidbody* rb = trigger->AttachedRigidbody())
            add(&rb->gameObject(), other);
        add(&other->gameObject(), trigger);
        if (Rigidbody* rb = other->AttachedRigidbody())
            add(&rb->gameObject(), trigger);

        // A hook may deactivate anything, add components, or (tools and tests) destroy objects at once: the
        // components are walked by position, and the object and the argument are looked up again whenever
        // the number of live objects changed.
        for (int k = 0; k < count; ++k) {
            GameObject* go = nullptr;
            Collider* arg = nullptr;
            size_t live = 0;
            for (size_t i = 0;; ++i) {
                if (i == 0 || Object::LiveCount() != live) {
                    go = static_cast<GameObject*>(Object::Resolve(targets[k].first));
                    arg = static_cast<Collider*>(Object::Resolve(targets[k].second));
                    live = Object::LiveCount();
                }
                // Component count and active state are read every turn, so a deactivated object
                // stops at once and added components are still reached.
                if (!go || !arg || !go->ActiveInHierarchy() || i >= go->Components().size())
                    break;
                Component& c = *go->Components()[i];
                // A hook that throws a standard exception is reported and the walk goes on to the
                // next component.
                try {
                    Collider::CallTriggerHook(e.phase, c, *arg);
                } catch (const std::exception& ex) {
                    Engine::ReportException(kHookNames[e.phase], &c, ex);
                }
            }
        }
    }
    list.clear();
    if (events.empty())
        events.swap(list); // keep the capacity
}

} // namespace ec::detail
