/*
 * Collects graph nodes into points and answers queries over that list. A set-up call has to fill
 * the list first: the one working from the WayPoint system also rebuilds the nodes' moves, the one
 * working from the children does not. BuildPath repeats NextStep, a fresh breadth-first search for
 * each hop, until it meets the target or a search finds nothing. Routes follow the nodes' moves
 * alone; points serves the nearest and random queries.
 */
#include "toolkit/PathFinder.h"

#include "Log.h"
#include "Random.h"
#include "toolkit/PathFindingPoint.h"
#include "toolkit/WayPoint.h"
#include "toolkit/WayPointSystem.h"

#include <deque>
#include <stdexcept>
#include <unordered_set>

namespace ec {

namespace {
constexpr size_t kMinPoints = 3;

std::string NameOf(const Component* c) {
    return c ? c->gameObject().name : std::string();
}
} // namespace

void PathFinder::InitPathPointsFromWaypointSystem() {
    points.clear();
    Ref<WayPointSystem> system = WayPointSystem::Instance();
    if (!system || system->WayPoints().empty())
        Log::Error("Empty waypoints");
    if (system)
        for (const Ref<WayPoint>& wp : system->WayPoints()) {
            if (!wp)
                continue;
            auto* point = wp->gameObject().GetComponent<PathFindingPoint>();
            if (!point) {
                Log::Errorf("PathFinder: the WayPoint {} has no PathFindingPoint beside it",
                            wp->gameObject().Path());
                continue;
            }
            // A fresh, empty list keeps a repeated set-up from piling up neighbours, and tells a
            // node without links from one never set up, which NextStep logs.
            point->availableMovements.emplace();
            for (WayPoint* n : wp->GetBuiltNeighborPoints())
                if (auto* np = n->gameObject().GetComponent<PathFindingPoint>())
                    point->availableMovements->push_back(np);
            points.push_back(point);
        }
    if (points.size() < kMinPoints)
        throw std::runtime_error("Not enough points to build a path");
    // Reached only past the size check: a throw leaves the flag at its earlier value, although
    // points has already been refilled.
    isInitialized = true;
}

void PathFinder::InitFromChildrenPathPoints() {
    points.clear();
    for (PathFindingPoint* p : gameObject().GetComponentsInChildren<PathFindingPoint>())
        points.push_back(p);
    if (points.size() < kMinPoints)
        throw std::runtime_error("Not enough points to build a path");
}

PathFindingPoint* PathFinder::GetTheNearestPathFindingPoint(const Transform& objectTransform) const {
    PathFindingPoint* nearest = nullptr;
    float best = Mathf::Infinity;
    for (const Ref<PathFindingPoint>& p : points)
        if (PathFindingPoint* live = p.Get()) {
            float d = Vec3::Distance(live->transform().Position(), objectTransform.Position());
            if (d < best) {
                best = d;
                nearest = live;
            }
        }
    return nearest;
}

PathFindingPoint* PathFinder::GetNextRandomPoint(const PathFindingPoint* currentPoint) const {
    bool other = false;
    for (const Ref<PathFindingPoint>& p : points)
        other = other || p.Get() != currentPoint;
    if (!other)
        return nullptr; // drawing again could never end
    // Redrawing keeps the other points equally likely; with three points, one of them current, a
    // draw succeeds two times in three.
    for (;;) {
        PathFindingPoint* drawn =
            points[static_cast<size_t>(Random::Range(0, static_cast<int>(points.size())))].Get();
        if (drawn != currentPoint)
            return drawn;
    }
}

// Breadth first from the target outwards: the first point reached that moves to the start is one hop
// nearer the target than the start.
PathFindingPoint* PathFinder::NextStep(PathFindingPoint* startPoint, PathFindingPoint* targetPoint) const {
    std::deque<PathFindingPoint*> queue{targetPoint};
    std::unordered_set<PathFindingPoint*> visited{targetPoint};
    while (!queue.empty()) {
        PathFindingPoint* current = queue.front();
        queue.pop_front();
        if (!current->AvailableMovements()) {
            Log::Errorf("currentPoint.AvailableMovements == null {}", NameOf(current));
            continue;
        }
        for (const Ref<PathFindingPoint>& move : *current->AvailableMovements()) {
            PathFindingPoint* m = move.Get();
            if (!m || visited.contains(m))
                continue;
            // With links A-B-C both ways and a route from A to C, C queues B, then B lists A, so B
            // is returned as the next hop.
            if (m == startPoint)
                return current;
            queue.push_back(m);
            // Marked when queued rather than when taken out, so a point linked from several others
            // enters the queue once.
            visited.insert(m);
        }
    }
    return nullptr;
}

void PathFinder::BuildPath(PathFindingPoint* startPoint, PathFindingPoint* targetPoint,
                           std::vector<Ref<PathFindingPoint>>& path) const {
    // Each step is one hop nearer the target, so this ends within the number of points.
    for (;;) {
        if (startPoint)
            path.push_back(startPoint);
        // Defaulting to the start lets a start that is the target pass the comparison below,
        // although NextStep returns null for it because the target is marked visited from the
        // outset.
        PathFindingPoint* next = startPoint;
        bool found = false;
        if (startPoint && targetPoint)
            if (PathFindingPoint* step = NextStep(startPoint, targetPoint)) {
                next = step;
                found = true;
            }
        // With only the target missing, the start has already been appended and stays in path.
        if (!startPoint || !targetPoint) {
            Log::Errorf("Are you sure you want go from ({}) to ({})", NameOf(startPoint),
                        NameOf(targetPoint));
            if (!next)
                Log::Error("Next point is null, sorry");
            if (!targetPoint)
                Log::Error("Target Point is null, sorry");
            return;
        }
        if (next == targetPoint) {
            path.push_back(targetPoint);
            return;
        }
        // next is still the start here, so another round would append the same point endlessly.
        if (!found)
            return;
        startPoint = next;
    }
}

} // namespace ec
