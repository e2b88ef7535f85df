/*
 * Checks the waypoint graph from three sides: the route table of WayPointSystem, the search of
 * PathFinder, and the calls that create and remove points and links. The fixture turns a Graph,
 * given as positions and index pairs, into scene objects, and expected results come from separate
 * algorithms run on the same Graph. The two searches have different goals: the table minimises
 * length, while the finder minimises hops over built links. Both are prepared from the graph as it
 * stands, by BuildPath and by InitPathPointsFromWaypointSystem, so the points and links have to be
 * made first.
 */
#include "toolkit/WayPointSystem.h"

#include "ToolkitTest.h"
#include "toolkit/PathFinder.h"
#include "toolkit/PathFindingPoint.h"
#include "toolkit/WayLink.h"
#include "toolkit/WayPoint.h"

#include <deque>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace ec::test {
namespace {

// Marks a pair with no route. Infinity plus any length is still infinity, so std::min never
// prefers a route through a missing link, and the value can be tested with ==.
constexpr float kNoRoute = std::numeric_limits<float>::infinity();

// A link without direction between two indices into Graph::points. The built flag is copied to
// WayLink::isBuilt and matters to BuiltHops, but not to ShortestLengths.
struct Edge {
    int a, b;
    bool built = true;
};
// Point i becomes the object named P followed by i, so link ends must lie in 0 to points.size() -
// 1. The name labels failures and also serves as the scene name in the route table test.
struct Graph {
    const char* name;
    std::vector<Vector3> points;
    std::vector<Edge> links;
};

// Small graphs with the shapes that matter: a line, a square with one long side, ties on a grid, chords,
// and a graph in three parts (one an isolated point).
const std::vector<Graph>& Graphs() {
    // In the square, P1 to P3 is two hops either way, but 1 + 3.16 by P0 beats 1 + 4 by P2, so
    // counting hops would not be enough. In the grid, P0 to P4 is 2 long by P1 and by P3 alike.
    static const std::vector<Graph> graphs = {
        {"line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1}, {1, 2}}},
        {"square with a long side",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {-3, 0, 1}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
        {"grid with ties",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 0, 2}, {1, 0, 2}, {2, 0, 2}},
         {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {6, 7}, {7, 8}, {0, 3}, {3, 6}, {1, 4}, {4, 7}, {2, 5}, {5, 8}}},
        {"chords",
         {{0, 0, 0}, {4, 0, 0}, {5, 0, 3}, {2, 0, 5}, {-1, 0, 3}, {2, 0, 2}, {3, 0, -2}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {0, 5}, {5, 2}, {1, 6}, {6, 2}, {3, 5}, {4, 5}}},
        {"three parts",
         {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 0, 5}, {6, 0, 5}, {5, 0, 7}, {9, 0, 9}},
         {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}}},
    };
    return graphs;
}

// Holds the graph of the current scene. Make appends to points, so a test that moves to a new
// scene must first clear points and set system again; otherwise P(0) would still mean the earlier
// graph's point.
class WayPointSystemTest : public ToolkitTest {
protected:
    WayPointSystemTest() : system(Create("WayPointSystem").AddComponent<WayPointSystem>()) {}

    // Points named P0, P1, ... with a PathFindingPoint beside each WayPoint.
    void Make(const Graph& g) {
        // All points are made before the first link, because a link may name any index.
        for (size_t i = 0; i < g.points.size(); ++i) {
            GameObject& go = Create("P" + std::to_string(i));
            go.transform().SetPosition(g.points[i]);
            go.AddComponent<PathFindingPoint>();
            points.push_back(&go.AddComponent<WayPoint>());
        }
        for (const Edge& e : g.links) {
            WayLink* link = system->AddLink(P(e.a), P(e.b));
            // A failed ASSERT leaves only Make, not the calling test, but it does keep the next
            // line from using a null link.
            ASSERT_NE(link, nullptr);
            link->isBuilt = e.built;
        }
    }
    // Takes the same index as Graph::points and the object names; Make must already have created
    // that point.
    WayPoint* P(int i) { return points[static_cast<size_t>(i)]; }
    // The finder works with PathFindingPoints and the system with WayPoints. Both sit on one
    // object, so the same index reaches either.
    PathFindingPoint* F(int i) { return P(i)->gameObject().GetComponent<PathFindingPoint>(); }

    // All-pairs shortest lengths by Floyd-Warshall; hops by breadth-first search over built links.
    static std::vector<std::vector<float>> ShortestLengths(const Graph& g) {
        size_t n = g.points.size();
        std::vector<std::vector<float>> d(n, std::vector<float>(n, kNoRoute));
        for (size_t i = 0; i < n; ++i)
            d[i][i] = 0;
        // Each link is entered in both directions and whatever its built flag. All direct lengths
        // must be in place before the loops below combine them.
        for (const Edge& e : g.links) {
            auto a = static_cast<size_t>(e.a), b = static_cast<size_t>(e.b);
            d[a][b] = d[b][a] = Vec3::Distance(g.points[a], g.points[b]);
        }
        // k has to be the outermost loop: after round k, d[i][j] is the shortest length that uses
        // only P0 to Pk as stops on the way. For the line graph, round 1 turns P0 to P2 from
        // infinity into 1 + 1 = 2.
        for (size_t k = 0; k < n; ++k)
            for (size_t i = 0; i < n; ++i)
                for (size_t j = 0; j < n; ++j)
                    d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
        return d;
    }
    static int BuiltHops(const Graph& g, int from, int to) {
        // -1 means not reached. It keeps a point from being queued twice, and it is also what the
        // caller gets when there is no built route.
        std::vector<int> hops(g.points.size(), -1);
        std::deque<int> queue{from};
        hops[static_cast<size_t>(from)] = 0;
        while (!queue.empty()) {
            int p = queue.front();
            queue.pop_front();
            for (const Edge& e : g.links)
                for (auto [x, y] : {std::pair{e.a, e.b}, std::pair{e.b, e.a}})
                    if (e.built && x == p && hops[static_cast<size_t>(y)] < 0) {
                        // Points leave the queue in order of their hop count, so the first value
                        // written for a point is its smallest and is not changed later.
                        hops[static_cast<size_t>(y)] = hops[static_cast<size_t>(p)] + 1;
                        queue.push_back(y);
                    }
        }
        return hops[static_cast<size_t>(to)];
    }

    Ref<WayPointSystem> system;
    // Not owned: the scene holds the objects, so an entry is usable only while its object lives.
    std::vector<WayPoint*> points;
};

TEST_F(WayPointSystemTest, TheRouteTableLeadsAlongAShortestRouteBetweenEveryConnectedPair) {
    for (const Graph& g : Graphs()) {
        SCOPED_TRACE(g.name);
        // The new scene ends the previous graph and its system, so system and points are set
        // afresh before Make runs again.
        engine->NewScene(g.name);
        system = &Create("WayPointSystem").AddComponent<WayPointSystem>();
        points.clear();
        Make(g);
        // Clears what was logged for earlier graphs and during Make, so the lines checked below
        // can come only from this BuildPath and the queries after it.
        log->Clear();
        system->BuildPath();
        auto shortest = ShortestLengths(g);
        int n = static_cast<int>(g.points.size());
        int connected = 0;
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                SCOPED_TRACE("P" + std::to_string(a) + " to P" + std::to_string(b));
                float best = shortest[static_cast<size_t>(a)][static_cast<size_t>(b)];
                EXPECT_EQ(system->GetNextMovePoint(P(a), P(b), true), nullptr)
                    << "nothing fills the built table";
                // An unreachable pair must be missing in three ways: no next point, an empty path
                // and no Contains line.
                if (best == kNoRoute) {
                    EXPECT_EQ(system->GetNextMovePoint(P(a), P(b), false), nullptr);
                    EXPECT_TRUE(system->GetMovePath(P(a), P(b), false).empty());
                    EXPECT_FALSE(Logged("Contains P" + std::to_string(a) + " => P" + std::to_string(b)));
                    continue;
                }
                ++connected;
                EXPECT_TRUE(Logged("Contains P" + std::to_string(a) + " => P" + std::to_string(b)));
                // A point leads to itself and counts as connected, but the route checks below need
                // at least two points.
                if (a == b) {
                    EXPECT_EQ(system->GetNextMovePoint(P(a), P(b), false), P(a));
                    continue;
                }
                std::vector<WayPoint*> route = system->GetMovePath(P(a), P(b), false);
                ASSERT_GE(route.size(), 2u);
                EXPECT_EQ(route.front(), P(a));
                EXPECT_EQ(route.back(), P(b));
                // The single-step answer must agree with the full route even where several
                // shortest routes tie.
                EXPECT_EQ(system->GetNextMovePoint(P(a), P(b), false), route[1]);
                float length = 0;
                for (size_t i = 1; i < route.size(); ++i) {
                    EXPECT_TRUE(system->IsLinkAdded(route[i - 1], route[i], false)) << "along links";
                    length += Vec3::Distance(route[i - 1]->transform().Position(),
                                             route[i]->transform().Position());
                }
                // Lengths are compared rather than points, because ties allow more than one right
                // route. The margin takes up float rounding from adding the parts in a different
                // order.
                EXPECT_NEAR(length, best, 1e-4f);
            }
        // The count takes both directions and each point's route to itself: the graph in three
        // parts gives 3 * 3 + 3 * 3 + 1 = 19.
        EXPECT_TRUE(Logged("Created paths: " + std::to_string(connected)));
    }
}

TEST_F(WayPointSystemTest, ALineGivesTheNeighbourAsNextAndAnUnlinkedPointHasOnlyItself) {
    Make({"line and a stray", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {7, 0, 7}}, {{0, 1}, {1, 2}}});
    system->BuildPath();
    EXPECT_EQ(system->GetNextMovePoint(P(0), P(2), false), P(1));
    EXPECT_EQ(system->GetNextMovePoint(P(0), P(1), false), P(1));
    EXPECT_EQ(system->GetNextMovePoint(P(0), P(0), false), P(0));
    EXPECT_EQ(system->GetMovePath(P(0), P(2), false), (std::vector<WayPoint*>{P(0), P(1), P(2)}));
    EXPECT_EQ(system->GetNextMovePoint(P(3), P(3), false), P(3));
    for (int other : {0, 1, 2}) {
        EXPECT_TRUE(system->GetMovePath(P(3), P(other), false).empty());
        EXPECT_EQ(system->GetNextMovePoint(P(other), P(3), false), nullptr);
    }
    // The three linked points give 3 * 3 = 9 pairs, and the stray's route to itself makes 10.
    EXPECT_TRUE(Logged("Created paths: 10"));

    // TestFromTo takes its two ends from these fields and leaves its answer in testNextPoint.
    system->testPathFrom = P(2);
    system->testPathTo = P(0);
    system->TestFromTo();
    EXPECT_EQ(system->testNextPoint, P(1));
    // P1 is 0.4 away along x and P2 is 0.6, with the same 3 along z, so P1 wins. The next position
    // is 0.5 from both P0 and P1.
    EXPECT_EQ(system->GetNearestPoint({1.4f, 0, 3}), P(1));
    EXPECT_EQ(system->GetNearestPoint({0.5f, 0, 0}), P(0)) << "the earliest of equally near points";
}

TEST_F(WayPointSystemTest, ThePathFinderTakesFewestHopsOverBuiltLinksOnly) {
    // A ring whose short side is not built, with a built detour, and a built spur.
    const Graph g{"ring",
                  {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {0, 0, 1}, {3, 0, 3}, {9, 0, 9}},
                  {{0, 1, false}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {3, 6}, {0, 6}, {6, 7, false}}};
    // With 0-1 not built, P0 reaches P1 by P6, P3 and P2 in 4 hops, against 5 by way of P5 and P4.
    // With 6-7 not built, P7 has no usable link and serves as the unreachable point.
    Make(g);
    PathFinder& finder = Create("Finder").AddComponent<PathFinder>();
    finder.InitPathPointsFromWaypointSystem();
    ASSERT_TRUE(finder.isInitialized);
    ASSERT_EQ(finder.points.size(), g.points.size());
    EXPECT_EQ(finder.GetSpiderPoint(), F(0));
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b) {
            SCOPED_TRACE("P" + std::to_string(a) + " to P" + std::to_string(b));
            std::vector<Ref<PathFindingPoint>> path;
            finder.BuildPath(F(a), F(b), path);
            int hops = BuiltHops(g, a, b);
            ASSERT_FALSE(path.empty());
            EXPECT_EQ(path.front(), F(a));
            if (a == b) {
                // A start equal to the target is entered twice, so here the size minus one is 1
                // although no hop is made.
                EXPECT_EQ(path, (std::vector<Ref<PathFindingPoint>>{F(a), F(a)}));
            } else if (hops < 0) {
                EXPECT_EQ(path.size(), 1u) << "no route: the start alone";
            } else {
                // A route of n hops lists n + 1 points. Which of several equally short routes is
                // taken stays open; only the count, the end and the links are checked.
                EXPECT_EQ(static_cast<int>(path.size()) - 1, hops);
                EXPECT_EQ(path.back(), F(b));
                for (size_t i = 1; i < path.size(); ++i) {
                    WayPoint* x = path[i - 1]->gameObject().GetComponent<WayPoint>();
                    WayPoint* y = path[i]->gameObject().GetComponent<WayPoint>();
                    EXPECT_TRUE(system->IsLinkAdded(x, y, true)) << "over built links";
                }
            }
        }
    // Neither an unreachable target nor a start equal to the target logs a line.
    EXPECT_TRUE(Lines().empty());

    // Copied at set-up: building the short side later changes nothing until the next set-up.
    P(0)->TryGetLinkToPoint(P(1))->Build();
    std::vector<Ref<PathFindingPoint>> path;
    finder.BuildPath(F(0), F(1), path);
    EXPECT_EQ(path.size(), 5u) << "round by P6, P3 and P2";
    finder.InitPathPointsFromWaypointSystem();
    path.clear();
    finder.BuildPath(F(0), F(1), path);
    EXPECT_EQ(path, (std::vector<Ref<PathFindingPoint>>{F(0), F(1)}));

    Transform& walker = Create("Walker").transform();
    // The squared distance is 0.04 + 0.16 = 0.2 to P3 and 0.04 + 0.36 = 0.4 to P2.
    walker.SetPosition({2.2f, 0, 0.6f});
    EXPECT_EQ(finder.GetTheNearestPathFindingPoint(walker), F(3));
    // If the draw is even, each of the 7 other points comes up about 57 times in 400, so a count
    // of 0 means a point was left out and not bad luck. P7 must appear although no route leads to
    // it.
    std::vector<int> drawn(8);
    for (int i = 0; i < 400; ++i) {
        PathFindingPoint* next = finder.GetNextRandomPoint(F(2));
        ASSERT_NE(next, F(2));
        // The drawn point is counted by its place in finder.points; the check on index 2 relies on
        // that order being P0, P1 and so on.
        ++drawn[static_cast<size_t>(std::find(finder.points.begin(), finder.points.end(), next) -
                                    finder.points.begin())];
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(drawn[static_cast<size_t>(i)] > 0, i != 2) << "P" << i;
}

TEST_F(WayPointSystemTest, ThePathFinderReportsTooFewPointsAndBrokenRequests) {
    // The error texts that the steps below provoke are declared before the first of them is
    // logged.
    ExpectError("Are you sure you want go from () to (P0)");
    ExpectError("Next point is null, sorry");
    ExpectError("Are you sure you want go from (P0) to ()");
    ExpectError("Target Point is null, sorry");
    ExpectError("currentPoint.AvailableMovements == null Stray");
    ExpectError("Empty waypoints");
    Make({"two built and a stray", {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}}, {{0, 1}}});
    PathFinder& finder = Create("Finder").AddComponent<PathFinder>();
    finder.InitPathPointsFromWaypointSystem();
    // After set-up an unlinked point has an empty list of moves. The point added by hand further
    // down has no list at all, which is reported as an error.
    EXPECT_TRUE(F(2)->AvailableMovements()->empty());
    std::vector<Ref<PathFindingPoint>> path;
    finder.BuildPath(F(2), F(0), path);
    EXPECT_EQ(path, std::vector<Ref<PathFindingPoint>>{F(2)}) << "an unlinked start yields itself";

    path.clear();
    // Without a start nothing enters the path; without a target the start still does, so P0 alone
    // is left after both calls.
    finder.BuildPath(nullptr, F(0), path);
    finder.BuildPath(F(0), nullptr, path);
    EXPECT_EQ(path, std::vector<Ref<PathFindingPoint>>{F(0)});
    EXPECT_TRUE(Logged("Are you sure you want go from () to (P0)"));
    EXPECT_TRUE(Logged("Next point is null, sorry"));
    EXPECT_TRUE(Logged("Are you sure you want go from (P0) to ()"));
    EXPECT_EQ(CountLogged("Target Point is null, sorry"), 1u);

    // Points set up by hand have no moves until someone gives them some.
    GameObject& stray = Create("Stray");
    PathFindingPoint& lonely = stray.AddComponent<PathFindingPoint>();
    path.clear();
    finder.BuildPath(F(0), &lonely, path);
    EXPECT_TRUE(Logged("currentPoint.AvailableMovements == null Stray"));
    EXPECT_EQ(path, std::vector<Ref<PathFindingPoint>>{F(0)});

    // Set-up accepted three points above; this leaves two, which it must refuse.
    DestroyImmediate(&P(2)->gameObject());
    try {
        finder.InitPathPointsFromWaypointSystem();
        // Reached only if nothing was thrown. The try block is written out because the message is
        // compared too, and EXPECT_THROW looks only at the type.
        ADD_FAILURE() << "two points are not enough";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not enough points to build a path");
    }
    // Two points are too few but not none, so this line must not have come yet. The scene without
    // points below must both log it and throw.
    EXPECT_FALSE(Logged("Empty waypoints"));
    engine->NewScene("Empty");
    Create("WayPointSystem").AddComponent<WayPointSystem>();
    PathFinder& empty = Create("Finder").AddComponent<PathFinder>();
    EXPECT_THROW(empty.InitPathPointsFromWaypointSystem(), std::runtime_error);
    EXPECT_TRUE(Logged("Empty waypoints"));
    EXPECT_EQ(empty.GetNextRandomPoint(nullptr), nullptr);
}

TEST_F(WayPointSystemTest, ToolingCreatesAndRemovesPointsAndLinksByCallOrByName) {
    ExpectError("Cant set empty p1, p2");
    ExpectError("AddLink: 'Area/B' does not name two WayPoints as \"first, second\"");
    GameObject& links = Create("Links");
    // New links are placed under this transform, while a new point goes under the parent passed to
    // AddPoint.
    system->wayLinksTr = &links.transform();
    GameObject& area = Create("Area");
    area.transform().SetPosition({3, 0, 0});
    WayPoint* a = system->AddPoint(&area.transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject().name, "WayPoint");
    EXPECT_EQ(a->transform().Position(), Vector3(3, 0, 0)) << "at the parent's origin";
    const TypeInfo& type = system->GetTypeInfo();
    type.FindMethod("AddPoint")->invoke(*system, std::string("Area"));
    ASSERT_EQ(system->WayPoints().size(), 2u) << "points register themselves";
    // The result of the call by name is not used, so the new point is fetched as the second one
    // registered, after a.
    WayPoint* b = system->WayPoints()[1].Get();
    // Both points under Area were called WayPoint; the new name makes the path Area/B, used below,
    // mean just one of them.
    b->gameObject().name = "B";
    b->transform().SetPosition({3, 0, 4});

    WayLink* ab = system->AddLink(a, b);
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->gameObject().name, "WayLink");
    EXPECT_EQ(ab->transform().Parent(), &links.transform());
    EXPECT_TRUE(ab->isInitialized);
    EXPECT_EQ(system->AddLink(b, a), nullptr) << "already linked";
    EXPECT_EQ(system->AddLink(a, nullptr), nullptr);
    EXPECT_EQ(a->GetNeighborPoints(), std::vector<WayPoint*>{b});
    // A new link starts out not built, so b is a neighbour but not a built one. The last argument
    // of IsLinkAdded makes the same distinction.
    EXPECT_TRUE(a->GetBuiltNeighborPoints().empty());
    EXPECT_TRUE(system->IsLinkAdded(b, a, false));
    EXPECT_FALSE(system->IsLinkAdded(b, a, true));
    type.FindMethod("AddPoint")->invoke(*system, std::string());
    system->WayPoints()[2]->gameObject().name = "C";
    // The by-name form takes both ends in one string, parted by a comma; each may be a path or the
    // plain name of a root object.
    type.FindMethod("AddLink")->invoke(*system, std::string("Area/B, C"));
    ASSERT_EQ(system->WayLinks().size(), 2u);
    system->WayLinks()[1]->GetTypeInfo().FindMethod("Build")->invoke(*system->WayLinks()[1], {});
    EXPECT_TRUE(system->IsLinkAdded(b, system->WayPoints()[2].Get(), true));
    ab->CalcDistance();
    EXPECT_FLOAT_EQ(ab->distance, 4);
    EXPECT_EQ(ab->GetInverse(a), b);
    EXPECT_EQ(ab->GetInverse(system->WayPoints()[2].Get()), nullptr);

    ab->SetWayPoints(a, nullptr);
    EXPECT_TRUE(Logged("Cant set empty p1, p2"));
    type.FindMethod("AddLink")->invoke(*system, std::string("Area/B"));
    EXPECT_TRUE(Logged("AddLink: 'Area/B' does not name two WayPoints as \"first, second\""));
    a->Editor_RemoveLinks();
    EXPECT_EQ(a->wayLinks.size(), 1u) << "not while the scene runs";

    // Handles are taken first, because a and ab cannot be used once their objects are gone. The
    // system's lists must be empty at once, while the objects are checked only after a frame.
    Ref<GameObject> linkObject(&ab->gameObject()), pointObject(&a->gameObject());
    system->DestroyLinks();
    system->DestroyPoints();
    EXPECT_TRUE(system->WayLinks().empty());
    EXPECT_TRUE(system->WayPoints().empty());
    RunFrames(1);
    EXPECT_FALSE(linkObject);
    EXPECT_FALSE(pointObject);
}

TEST_F(WayPointSystemTest, PrefabsAndSceneDataLinkOnCreation) {
    GameObject& pointPrefab =
        LoadTemplate(R"({"name": "Marker", "components": [{"component": "WayPoint"}]})");
    GameObject& linkPrefab =
        LoadTemplate(R"({"name": "Rail", "components": [{"component": "WayLink"}]})", "Rail.json");
    // The link gives its ends by object name and the test never calls AddLink for it, so loading
    // alone must attach it to both points.
    LoadScene(R"({"objects": [
        {"name": "Graph", "components": [{"component": "WayPointSystem"}]},
        {"name": "A", "position": [0, 0, 0], "components": [{"component": "WayPoint"}]},
        {"name": "B", "position": [2, 0, 0], "components": [{"component": "WayPoint"}]},
        {"name": "AB", "components": [{"component": "WayLink", "p1": "A", "p2": "B", "isBuilt": true}]}
    ]})");
    Ref<WayPointSystem> graph = WayPointSystem::Instance();
    ASSERT_EQ(graph->WayPoints().size(), 2u);
    ASSERT_EQ(graph->WayLinks().size(), 1u);
    WayPoint* a = graph->WayPoints()[0].Get();
    EXPECT_TRUE(graph->IsLinkAdded(a, graph->WayPoints()[1].Get(), true)) << "attached from scene data";

    // From here on AddPoint and AddLink copy these templates, hence the (Clone) names, instead of
    // making plain objects.
    graph->wayPointPrefab = &pointPrefab;
    graph->wayLinkPrefab = &linkPrefab;
    WayPoint* c = graph->AddPoint(nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject().name, "Marker(Clone)");
    WayLink* ac = graph->AddLink(a, c);
    ASSERT_NE(ac, nullptr);
    EXPECT_EQ(ac->gameObject().name, "Rail(Clone)");
    EXPECT_EQ(graph->WayLinks().size(), 2u);
    graph->BuildPath();
    // A-B from the scene data and A-C from the call join all three points, so there are 3 * 3 = 9
    // paths, those from a point to itself included.
    EXPECT_TRUE(Logged("Created paths: 9"));
}

} // namespace
} // namespace ec::test
