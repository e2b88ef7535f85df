/*
 * Checks the traffic prototype by building small scenes in JSON and stepping them in fixed frames.
 * Each test describes its roads, and MakeTraffic turns them into objects, a container for the cars
 * and a controller that refers to both by path. The tests then read the outcome from the
 * container's children: an active child is a car on the road, an inactive one is parked and
 * waiting for reuse. Timing checks sample just before and just after an expected spawn, so road
 * length, speed and interval have to be chosen together.
 */
#include "PrototypeTest.h"
#include "prototypes/traffic/Car.h"
#include "prototypes/traffic/TrafficController.h"
#include "prototypes/traffic/TrafficRoad.h"

#include <map>
#include <set>

namespace ec::test {
namespace {

struct RoadSpec {
    std::string name;
    Vector3 start;
    float yaw; // degrees; 0 drives along +z
    Vector3 end;
};

class TrafficTest : public PrototypeTest {
protected:
    // Loads a new scene on every call, so a reference or Car pointer from an earlier call must not
    // be used afterwards. With fewer templates than the default, some kinds of car have no prefab.
    TrafficController& MakeTraffic(const std::vector<RoadSpec>& roads, float interval, float speed,
                                   int templates = 4) {
        nlohmann::json objects = nlohmann::json::array();
        objects.push_back(
            {{"name", "CoroutineActions"}, {"components", {{{"component", "CoroutineActions"}}}}});
        nlohmann::json roadObjects = nlohmann::json::array(), roadRefs = nlohmann::json::array();
        for (const auto& r : roads) {
            // The paths given here must match the tree built below: road A is found as Roads/A,
            // its ends as Roads/A/Start and Roads/A/End.
            roadObjects.push_back({{"name", r.name},
                                   {"components",
                                    {{{"component", "TrafficRoad"},
                                      {"startPoint", "Roads/" + r.name + "/Start"},
                                      {"endPoint", "Roads/" + r.name + "/End"}}}},
                                   {"children",
                                    {{{"name", "Start"},
                                      {"position", {r.start.x, r.start.y, r.start.z}},
                                      {"rotation", {0, r.yaw, 0}}},
                                     {{"name", "End"}, {"position", {r.end.x, r.end.y, r.end.z}}}}}});
            roadRefs.push_back("Roads/" + r.name);
        }
        objects.push_back({{"name", "Roads"}, {"children", roadObjects}});
        objects.push_back({{"name", "Cars"}, {"position", {0, 0, -100}}});
        nlohmann::json prefabs = nlohmann::json::array();
        for (int i = 1; i <= templates; ++i)
            prefabs.push_back({{"asset", "prototypes/traffic/Car_" + std::to_string(i) + ".json"}});
        objects.push_back({{"name", "Traffic"},
                           {"components",
                            {{{"component", "TrafficController"},
                              {"carsContainer", "Cars"},
                              {"movementSpeed", speed},
                              {"timeBetweenSpawn", interval},
                              {"carPrefabs", prefabs},
                              {"trafficRoads", roadRefs}}}}});
        LoadSceneJson({{"objects", objects}});
        return Find<TrafficController>("Traffic");
    }

    // Includes parked cars, since they stay in the container. The order is the child order, and
    // callers dereference each entry, so every child must carry a Car.
    std::vector<Car*> Cars() {
        std::vector<Car*> out;
        Transform& cars = GameObject::Find("Cars")->transform();
        for (int i = 0; i < cars.ChildCount(); ++i)
            out.push_back(cars.GetChild(i).gameObject().GetComponent<Car>());
        return out;
    }
    int Moving() {
        int n = 0;
        for (Car* car : Cars())
            n += car->gameObject().ActiveSelf();
        return n;
    }
};

// At 5 units/s these roads take 200 s to drive, so no car parks during the tests that use them and
// the counts only grow.
const RoadSpec kLongA{"A", {0, 0, 0}, 0, {0, 0, 1000}};
const RoadSpec kLongB{"B", {10, 0, 0}, 0, {10, 0, 1000}};

TEST_F(TrafficTest, TheFirstCarsLeaveOnTheFirstFrameAndOnePerRoadFollowsEveryInterval) {
    MakeTraffic({kLongA, kLongB}, 3, 5);
    RunFrames(1);
    EXPECT_EQ(Moving(), 2);
    for (Car* car : Cars()) {
        EXPECT_EQ(car->gameObject().name.find("(Clone)") != std::string::npos, true);
        EXPECT_EQ(car->movementSpeed, 5) << "a car without its own speed takes the controller's";
    }
    // The two runs, 2.9 s and then 0.2 s, bracket the 3 s interval: no new car before it, one more
    // per road after it.
    RunSeconds(2.9f);
    EXPECT_EQ(Moving(), 2);
    RunSeconds(0.2f);
    EXPECT_EQ(Moving(), 4);
    RunSeconds(3);
    EXPECT_EQ(Moving(), 6);
    for (Car* car : Cars())
        EXPECT_EQ(car->Road()->endPoint, car->targetPoint());
}

TEST_F(TrafficTest, IntervalsShorterThanTheGuardWaitForIt) {
    MakeTraffic({kLongA}, 0.1f, 5);
    RunFrames(1);
    EXPECT_EQ(Moving(), 1);
    // The guard clears 0.5 s after each spawn; the next spawn runs on the frame after that.
    RunSeconds(0.5f);
    EXPECT_EQ(Moving(), 1);
    // Together the runs reach about 1.5 s, with spawns near 0, 0.5 and 1.0 s; at the bare interval
    // of 0.1 s there would be about fifteen.
    RunSeconds(0.05f);
    EXPECT_EQ(Moving(), 2);
    RunSeconds(0.95f);
    EXPECT_EQ(Moving(), 3) << "about two spawns a second, not ten";
}

TEST_F(TrafficTest, AParkedCarOfTheDrawnKindIsReusedBeforeANewCopyIsMade) {
    // A short road: every car parks within a quarter second, long before the next spawn.
    TrafficController& traffic = MakeTraffic({{"Short", {0, 0, 0}, 0, {0, 0, 2}}}, 1, 10);
    // Collects the distinct car objects seen for each kind; a set that grows beyond one means a
    // second copy was made although a parked one existed.
    std::map<CarType, std::set<const Car*>> copies;
    for (int spawn = 0; spawn < 16; ++spawn) {
        RunFrames(1);
        ASSERT_EQ(Moving(), 1);
        for (Car* car : Cars())
            if (car->gameObject().ActiveSelf())
                copies[car->TypeOfCar()].insert(car);
        // With the single frame above, one pass lasts about one spawn interval, which keeps the
        // loop in step with the controller.
        RunSeconds(0.99f);
        EXPECT_EQ(Moving(), 0);
    }
    EXPECT_GE(copies.size(), 3u) << "the kinds are drawn";
    for (const auto& [kind, cars] : copies)
        EXPECT_EQ(cars.size(), 1u) << "kind " << static_cast<int>(kind) << " made once, then reused";
    EXPECT_EQ(Cars().size(), copies.size());
    // All cars are parked at this point, so the pool must hold exactly one per kind drawn.
    EXPECT_EQ(traffic.carsPool.size(), copies.size());
}

TEST_F(TrafficTest, CarsParkAtTheirEndPointWhateverTheirSpeedButNotOffTheirDirection) {
    struct Case {
        const char* what;
        RoadSpec road;
        float speed;
        // In the slow case 3 units at 2 units/s take 1.5 s, within the 2 s run. In the fast case
        // the end at 10.25 lies between the stops at 10.0 and 10.5, a quarter unit from both. In
        // the last case the car drives along +z and passes the end one unit to its side.
        bool parks;
    } cases[] = {
        {"slow", {"R", {0, 0, 0}, 90, {3, 0, 0}}, 2, true},
        // 0.5 units a frame: the car is never within 0.1 of the end at the end of a frame.
        {"fast", {"R", {0, 0, 0}, 0, {0, 0, 10.25f}}, 30, true},
        {"end off the direction", {"R", {0, 0, 0}, 0, {1, 0, 3}}, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The interval of 100 s leaves only the first spawn in the run, so exactly one car exists.
        MakeTraffic({c.road}, 100, c.speed);
        RunSeconds(2);
        ASSERT_EQ(Cars().size(), 1u);
        Car& car = *Cars()[0];
        EXPECT_EQ(car.gameObject().ActiveSelf(), !c.parks);
        EXPECT_EQ(Find<TrafficController>("Traffic").carsPool.size(), c.parks ? 1u : 0u);
    }
}

TEST_F(TrafficTest, AKindWithoutATemplateSendsNoCar) {
    MakeTraffic({kLongA}, 0.6f, 5, 1);
    // 12 s at 0.6 s give about twenty draws, and only those of the first kind can produce a car.
    RunSeconds(12);
    ASSERT_FALSE(Cars().empty());
    for (Car* car : Cars())
        EXPECT_EQ(car->TypeOfCar(), CarType::Car_1);
    EXPECT_LT(Cars().size(), 12u) << "most draws found no template";
}

} // namespace
} // namespace ec::test
