#pragma once
// TriggerTracker: the overlaps of a world's trigger colliders, step by step. After the world step it
// takes, for every trigger, only the objects a trigger can pair with (bodies, the triggers and meshes
// that follow them, and for a trigger on a body the static triggers: never static geometry), keeps those
// whose bounds overlap the trigger's, drops pairs of one body or of layers that ignore each other, and
// tests only what is left exactly (ShapeOverlap; a compound body part by part, bounds lying wholly inside
// a box trigger without further test; Bullet's pair test where a triangle mesh is involved).
// A sleeping body in a trigger that did not move keeps last step's answer without a test, so resting
// ragdolls inside a trigger cost nothing. The changes against the last step become enter, stay and exit
// events, delivered later, outside Bullet. Internal to the physics module.

#include "Object.h"

#include <LinearMath/btVector3.h>
#include <cstdint>
#include <vector>

class btCollisionWorld;
class btCollisionObject;

namespace ec::detail {

struct ColliderRecord;
struct BodyRecord;

class TriggerTracker {
public:
    // Finds this step's overlaps of the triggers with the candidates and the events they make. `candidates`
    // are the objects of bodies and of what follows them; `staticTriggers` the triggers without a body.
    void Collect(btCollisionWorld& world, const std::vector<ColliderRecord*>& triggers,
                 const std::vector<const btCollisionObject*>& candidates,
                 const std::vector<const btCollisionObject*>& staticTriggers);
    // Calls the hooks of the events of the last Collect, in pair order.
    void Deliver();
    // A collider leaves the world: its overlaps end without an exit call.
    void Forget(const ColliderRecord& c);
    size_t OverlapCount() const { return current.size(); }

private:
    struct Overlap {
        uint64_t triggerSerial, otherSerial;
        ColliderRecord* trigger;
        ColliderRecord* other;
        bool operator<(const Overlap& o) const {
            return triggerSerial != o.triggerSerial ? triggerSerial < o.triggerSerial
                                                    : otherSerial < o.otherSerial;
        }
    };
    struct Event {
        int phase; // 0 enter, 1 stay, 2 exit
        ObjectId trigger, other;
    };

    std::vector<Overlap> previous, current;
    std::vector<Event> events;
    std::vector<const btCollisionObject*> found; // scratch
    std::vector<int> touched;                    // scratch
    btVector3 triggerMin, triggerMax;            // bounds of the trigger being tested

    void Test(btCollisionWorld& world, ColliderRecord& trigger, const btCollisionObject& object);
    // Fills `touched` with the parts of `object` that overlap the trigger (-1 for an object of one part).
    void Touching(btCollisionWorld& world, ColliderRecord& trigger, const btCollisionObject& object);
    bool Reuse(ColliderRecord& trigger, const BodyRecord* body, const ColliderRecord* single);
    void Add(ColliderRecord& trigger, ColliderRecord& other);
};

} // namespace ec::detail
