/*
 * Plays the demonstration scene for 1800 frames, which is 60 per second for 30 s, and judges the
 * run as a whole. After each frame the test samples where two characters stand, which clips play
 * and how many coin copies exist. The collected trails, clip names and peak count are then checked
 * against the waypoint graph, the log and the expected pool size.
 */
#include "AllTypes.h"
#include "Animation.h"
#include "AssetStore.h"
#include "Screen.h"
#include "ToolkitTest.h"
#include "toolkit/PoolModule.h"
#include "toolkit/WayPoint.h"
#include "toolkit/WayPointSystem.h"

#include <set>
#include <string>
#include <vector>

namespace ec::test {
namespace {

// The toolkit's demonstration scene, run headless for 30 s of game time at a fixed step and seed.
class ToolkitSceneTest : public ToolkitTest {
protected:
    // Both calls come before the scene is loaded, because loading creates components from their
    // registered types.
    ToolkitSceneTest() {
        RegisterAllTypes();
        Screen::UseHeadless();
    }

    // The waypoint the object stands on, or null between points.
    static WayPoint* StandingOn(const GameObject& walker) {
        // Height is left out of the distance, so an object whose origin lies above or below the
        // point still counts. The small limit admits arrivals and not objects passing nearby.
        for (const Ref<WayPoint>& p : WayPointSystem::Instance()->WayPoints())
            if (Vec3::Distance(Vector3(p->transform().Position().x, 0, p->transform().Position().z),
                               Vector3(walker.transform().Position().x, 0, walker.transform().Position().z)) <
                1e-3f)
                return p.Get();
        return nullptr;
    }
};

TEST_F(ToolkitSceneTest, EveryToolWorksInTheToolkitSceneForHalfAMinute) {
    engine->LoadSceneFileNow("scenes/Toolkit.json");
    GameObject& walker = *GameObject::Find("Walker");
    GameObject& courier = *GameObject::Find("Courier");
    auto* waver = GameObject::Find("Waver")->GetComponent<Animation>();
    std::vector<WayPoint*> walked, carried;
    std::set<std::string> waverClips;
    size_t mostCoins = 0;
    for (int frame = 0; frame < 1800; ++frame) {
        RunFrames(1);
        // A point is added only when it differs from the last one, so waiting on it for many
        // frames gives one entry: A, A, A, B, A becomes A, B, A.
        for (auto [who, trail] : {std::pair{&walker, &walked}, std::pair{&courier, &carried}})
            if (WayPoint* p = StandingOn(*who); p && (trail->empty() || trail->back() != p))
                trail->push_back(p);
        for (const char* clip : {"Wave", "Breathe", "Jump", "Spin"})
            if (waver->IsPlaying(clip))
                waverClips.insert(clip);
        size_t coins = 0;
        // The exact copy name leaves out an object called just "Coin"; each match adds 1.
        scene().ForEachObject([&](GameObject& go) { coins += go.name == "Coin(Clone)"; });
        mostCoins = std::max(mostCoins, coins);
    }
    for (const LogLine& line : Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;

    Ref<WayPointSystem> graph = WayPointSystem::Instance();
    EXPECT_TRUE(Logged("Created paths: 81"));
    // A minimum length is needed because the loop below checks nothing on a trail of fewer than
    // two points. Eight points give at least seven links.
    EXPECT_GE(walked.size(), 8u);
    for (size_t i = 1; i < walked.size(); ++i)
        EXPECT_TRUE(graph->IsLinkAdded(walked[i - 1], walked[i], true))
            << "the walker keeps to built links: " << walked[i - 1]->gameObject().name << " to "
            << walked[i]->gameObject().name;
    EXPECT_GE(carried.size(), 6u);
    bool usedUnbuilt = false;
    for (size_t i = 1; i < carried.size(); ++i) {
        // With false as the last argument a link counts whether built or not; with true it must be
        // built.
        EXPECT_TRUE(graph->IsLinkAdded(carried[i - 1], carried[i], false)) << "the courier follows links";
        usedUnbuilt = usedUnbuilt || !graph->IsLinkAdded(carried[i - 1], carried[i], true);
    }
    EXPECT_TRUE(usedUnbuilt) << "the route table takes unbuilt links too";

    // 120 coins dropped, each handed back 2.5 s later: about 11 copies serve them all.
    EXPECT_GE(mostCoins, 9u);
    // 120 coins in 30 s is one every 0.25 s, so ten intervals fit into 2.5 s and up to eleven
    // coins are out at once. Without reuse the peak would climb far beyond 12.
    EXPECT_LE(mostCoins, 12u);
    EXPECT_EQ(waverClips, (std::set<std::string>{"Breathe", "Jump", "Spin", "Wave"}));
    EXPECT_TRUE(Logged("On animation idle end, loop Sway"));
    EXPECT_TRUE(Logged("On animation idle end, loop Twirl"));
}

} // namespace
} // namespace ec::test
