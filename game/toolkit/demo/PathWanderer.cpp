/*
 * Runs an endless cycle: WalkOn asks NextRoute for a list of transforms, hands it to the move
 * system, and the rest callback schedules the next WalkOn. Start first snaps the object onto the
 * nearest graph point, because every route begins at the remembered current point. That point
 * moves to the route's end as soon as the route is drawn, before the walk itself.
 */
#include "toolkit/demo/PathWanderer.h"

#include "Random.h"
#include "toolkit/CoroutineActions.h"
#include "toolkit/IndependedMoveSystem.h"
#include "toolkit/PathFinder.h"
#include "toolkit/PathFindingPoint.h"
#include "toolkit/WayPoint.h"
#include "toolkit/WayPointSystem.h"

namespace ec {

void PathWanderer::Start() {
    if (isUsingRouteTable) {
        currentWayPoint = WayPointSystem::Instance()->GetNearestPoint(transform().Position());
        // With no point to stand on, the walk never begins.
        if (!currentWayPoint)
            return;
        transform().SetPosition(currentWayPoint->transform().Position());
    } else {
        if (!pathFinder)
            pathFinder = FindObjectOfType<PathFinder>();
        // Has to come before the nearest-point query, which searches the finder's points.
        if (!pathFinder->isInitialized)
            pathFinder->InitPathPointsFromWaypointSystem();
        current = pathFinder->GetTheNearestPathFindingPoint(transform());
        if (!current)
            return;
        transform().SetPosition(current->transform().Position());
    }
    WalkOn();
}

std::vector<Ref<Transform>> PathWanderer::NextRoute() {
    std::vector<Ref<Transform>> nodes;
    if (isUsingRouteTable) {
        Ref<WayPointSystem> graph = WayPointSystem::Instance();
        const auto& points = graph->WayPoints();
        WayPoint* target =
            points[static_cast<size_t>(Random::Range(0, static_cast<int>(points.size())))].Get();
        std::vector<WayPoint*> route = graph->GetMovePath(currentWayPoint.Get(), target, false);
        // Index 0 is the point the walker stands on: route A, B, C gives nodes B, C. Drawing the
        // current point A gives A, A from the table, so one node.
        for (size_t i = 1; i < route.size(); ++i)
            nodes.push_back(&route[i]->transform());
        // An empty route leaves the current point alone, so the next draw still starts where the
        // walker stands.
        if (!route.empty())
            currentWayPoint = route.back();
        return nodes;
    }
    PathFindingPoint* target = pathFinder->GetNextRandomPoint(current.Get());
    std::vector<Ref<PathFindingPoint>> route;
    pathFinder->BuildPath(current.Get(), target, route);
    // The route starts where the walker stands.
    for (size_t i = 1; i < route.size(); ++i)
        nodes.push_back(&route[i]->transform());
    current = route.back();
    return nodes;
}

void PathWanderer::WalkOn() {
    // The walker may be destroyed while moving or resting, so both callbacks resolve the reference
    // again before using it.
    Ref<PathWanderer> self(this);
    auto rest = [self] {
        if (PathWanderer* w = self.Get())
            CoroutineActions::ExecuteAction(w->restTime, [self] {
                if (PathWanderer* again = self.Get())
                    again->WalkOn();
            });
    };
    std::vector<Ref<Transform>> nodes = NextRoute();
    if (nodes.empty()) {
        rest(); // out of reach: draw another target after the rest
        return;
    }
    IndependedMoveSystem::Instance()->GoPath(transform(), nodes, moveSpeed, rotationSpeed, false, true, rest);
}

} // namespace ec
