#include "RigTest.h"
#include "SkinnedMeshRenderer.h"
#include "toolkit/ToolkitTypes.h"

#include <algorithm>

namespace ec {
namespace {

// The demonstration scene, played: the visible hips is knocked beyond the weight curve's reach (1 unit),
// stops following there, and is pulled back onto its animated twin once it falls within reach again; the
// vest wears the visible character's bones.
using RigSceneTest = test::RigTest;

TEST_F(RigSceneTest, KnocksTheFollowerOutOfReachAndItRecovers) {
    RegisterToolkitTypes();
    engine->SetPlaying(true);
    engine->LoadSceneFileNow("scenes/Rig.json");
    Transform& hips = GameObject::Find("Character")->transform().Find("Armature/Hips")->transform();
    Transform& twin = GameObject::Find("Animated")->transform().Find("Armature/Hips")->transform();
    auto* vest = GameObject::Find("Vest")->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_TRUE(vest->bones.front()->IsChildOf(GameObject::Find("Character")->transform()));

    float before = 0, apart = 0;
    RunSeconds(2.9f);
    before = Vec3::Distance(hips.Position(), twin.Position());
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        apart = std::max(apart, Vec3::Distance(hips.Position(), twin.Position()));
    }
    RunSeconds(2);
    float after = Vec3::Distance(hips.Position(), twin.Position());
    EXPECT_LT(before, 0.1f);
    EXPECT_GT(apart, 1.0f);
    EXPECT_LT(apart, 3.0f);
    EXPECT_LT(after, 0.1f);
    for (const auto& line : Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

} // namespace
} // namespace ec
