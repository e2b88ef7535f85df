#pragma once
// PathWanderer: walks its object from waypoint to random waypoint through the move system, resting a
// moment at each. Its routes come from a PathFinder (fewest hops over built links), or, with
// isUsingRouteTable, from the WayPointSystem's route table (shortest over every link).

#include "Engine.h"
#include "toolkit/PathFinder.h"
#include "toolkit/WayPoint.h"

namespace ec {

class PathWanderer : public Behaviour {
    EC_COMPONENT(PathWanderer, Behaviour)

    Ref<PathFinder> pathFinder; // the scene's first one when absent
    bool isUsingRouteTable = false;
    float moveSpeed = 2;     // units per second
    float rotationSpeed = 8; // turn factor per second
    float restTime = 0.5f;   // seconds at each target

    template <class V>
    void Reflect(V& v) {
        v.Field("pathFinder", pathFinder);
        v.Field("isUsingRouteTable", isUsingRouteTable);
        v.Field("moveSpeed", moveSpeed);
        v.Field("rotationSpeed", rotationSpeed);
        v.Field("restTime", restTime);
    }

protected:
    void Start() override;

private:
    Ref<PathFindingPoint> current;
    Ref<WayPoint> currentWayPoint;

    void WalkOn();
    std::vector<Ref<Transform>> NextRoute();
};

} // namespace ec
