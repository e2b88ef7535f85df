#pragma once
// WayPointSystem: the scene's navigation graph. WayPoints and WayLinks register themselves here; tooling
// creates new ones (AddPoint, AddLink) and removes them all (DestroyPoints, DestroyLinks). BuildPath
// precomputes the route table: for every ordered pair of points, the next point on a shortest route over
// all links (by straight-line length), so that walking a route afterwards is a chain of look-ups.
//
// BuildPath runs one route search per ordered pair of points that are not neighbours and writes one log
// line per pair: it belongs to scene set-up with small graphs. The table is valid until the graph changes;
// nothing rebuilds it on its own. The built-links table (isBuiltOnly) is kept empty: the path finder
// (PathFinder) is the search over built links.

#include "Engine.h"
#include "toolkit/SingletonBehaviour.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ec {

class WayPoint;
class WayLink;

class WayPointSystem : public SingletonBehaviour<WayPointSystem> {
    EC_COMPONENT(WayPointSystem, SingletonBehaviour<WayPointSystem>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true,
                                                .setUp = SingletonSetUp::EnableUpdates};

    Ref<GameObject> wayPointPrefab; // may be absent: AddPoint then makes a bare "WayPoint"
    Ref<GameObject> wayLinkPrefab;  // may be absent: AddLink then makes a bare "WayLink"
    Ref<Transform> wayLinksTr;      // parent of new links (the scene's top level when absent)
    // The developer's probe of the route table (TestFromTo).
    Ref<WayPoint> testPathFrom;
    Ref<WayPoint> testPathTo;
    Ref<WayPoint> testNextPoint;

    template <class V>
    void Reflect(V& v) {
        v.Field("wayPointPrefab", wayPointPrefab);
        v.Field("wayLinkPrefab", wayLinkPrefab);
        v.Field("wayLinksTr", wayLinksTr);
        v.Field("testPathFrom", testPathFrom);
        v.Field("testPathTo", testPathTo);
        v.Field("testNextPoint", testNextPoint);
        v.Method("BuildPath", &WayPointSystem::BuildPath);
        v.Method("DestroyPoints", &WayPointSystem::DestroyPoints);
        v.Method("DestroyLinks", &WayPointSystem::DestroyLinks);
        v.Method("TestFromTo", &WayPointSystem::TestFromTo);
        v.Method("AddPoint", &WayPointSystem::AddPointAt);
        v.Method("AddLink", &WayPointSystem::AddLinkBetween);
    }

    const std::vector<Ref<WayPoint>>& WayPoints() const { return wayPoints; }
    const std::vector<Ref<WayLink>>& WayLinks() const { return wayLinks; }
    // No duplicate check: the points and links call these once, on creation.
    void RegisterWP(WayPoint* wp) { wayPoints.push_back(wp); }
    void RegisterLink(WayLink* wl) { wayLinks.push_back(wl); }

    // A copy of wayPointPrefab under parent, or a new "WayPoint" at its origin; null when the prefab has no
    // WayPoint.
    WayPoint* AddPoint(Transform* parent);
    // A new link under wayLinksTr between two points; null when either is absent or p1 is already linked
    // to p2 (or the prefab has no WayLink).
    WayLink* AddLink(WayPoint* p1, WayPoint* p2);
    // The registered point nearest to pos (the earliest of equally near ones), or null.
    WayPoint* GetNearestPoint(Vector3 pos) const;
    // The next point from current towards next, or null when the table has no route.
    WayPoint* GetNextMovePoint(const WayPoint* current, const WayPoint* next, bool isBuiltOnly) const;
    // current, the points between, and next; empty when the table has no whole route.
    std::vector<WayPoint*> GetMovePath(const WayPoint* current, const WayPoint* next, bool isBuiltOnly) const;
    // Whether p1 has a link to p2 (its first such link must be built when isBuiltOnly).
    bool IsLinkAdded(const WayPoint* p1, const WayPoint* p2, bool isBuiltOnly) const;
    void BuildPath();
    // Remove every registered point (link) that still exists and empty the list.
    void DestroyPoints();
    void DestroyLinks();
    // testNextPoint := the table's next point from testPathFrom towards testPathTo, when it has one.
    void TestFromTo();

private:
    struct PairKey {
        ObjectId from, to;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const;
    };
    using RouteTable = std::unordered_map<PairKey, Ref<WayPoint>, PairHash>;

    std::vector<Ref<WayLink>> wayLinks;
    std::vector<Ref<WayPoint>> wayPoints;
    RouteTable pathMap;
    RouteTable pathMapBuilt;

    const RouteTable& Table(bool isBuiltOnly) const { return isBuiltOnly ? pathMapBuilt : pathMap; }
    // The same operations by name, for tooling: a parent path ("" for the top level), and "p1, p2" paths.
    void AddPointAt(std::string parentPath);
    void AddLinkBetween(std::string points);
};

} // namespace ec
