#pragma once
// PathFinder: a second search over the waypoint graph that uses built links only. Its set-up copies, for
// every registered WayPoint, the built neighbours into the PathFindingPoint beside it; later changes of the
// built marks are not followed until the next set-up. It answers fewest-hop routes, the nearest node to an
// object and random wandering targets.

#include "Engine.h"
#include "toolkit/PathFindingPoint.h"

#include <vector>

namespace ec {

class PathFinder : public Behaviour {
    EC_COMPONENT(PathFinder, Behaviour)

    std::vector<Ref<PathFindingPoint>> points;
    bool isInitialized = false;

    template <class V>
    void Reflect(V& v) {
        v.Method("InitPathPointsFromWaypointSystem", &PathFinder::InitPathPointsFromWaypointSystem);
        v.Method("Uninitialize", &PathFinder::Uninitialize);
        v.Method("InitFromChildrenPathPoints", &PathFinder::InitFromChildrenPathPoints);
    }

    // Throws std::runtime_error "Not enough points to build a path" with fewer than three points.
    void InitPathPointsFromWaypointSystem();
    void Uninitialize() { isInitialized = false; }
    // The nearest of the points to the object (the earliest of equally near ones), or null.
    PathFindingPoint* GetTheNearestPathFindingPoint(const Transform& objectTransform) const;
    // Appends to path the fewest-hop route from startPoint to targetPoint, both ends included (a start that
    // is the target appears twice). A target out of reach leaves the route at what was found so far.
    void BuildPath(PathFindingPoint* startPoint, PathFindingPoint* targetPoint,
                   std::vector<Ref<PathFindingPoint>>& path) const;
    PathFindingPoint* GetSpiderPoint() const { return points.empty() ? nullptr : points.front().Get(); }
    // A uniformly drawn point other than currentPoint; null when there is none.
    PathFindingPoint* GetNextRandomPoint(const PathFindingPoint* currentPoint) const;

private:
    // The points of this object and its descendants, depth first; leaves their moves as they are.
    void InitFromChildrenPathPoints();
    // The point next to `startPoint` on a fewest-hop route to targetPoint, or null when there is none.
    PathFindingPoint* NextStep(PathFindingPoint* startPoint, PathFindingPoint* targetPoint) const;
};

} // namespace ec
