/*
 * Checks the toolkit's small helper components by building objects in code or from scene JSON,
 * acting on them and reading back names, active flags and references. Removal is seen through Ref
 * handles, which turn false once their object is destroyed, so each handle is taken before the
 * step that may destroy it. Time moves only when a test runs frames or seconds itself, and several
 * results show only after such a step.
 */
#include "AssetStore.h"
#include "ToolkitTest.h"
#include "toolkit/DebugDisabler.h"
#include "toolkit/DebugTool.h"
#include "toolkit/DebugToolAdapter.h"
#include "toolkit/DevsManager.h"
#include "toolkit/MyDontDestroy.h"
#include "toolkit/MyRename.h"
#include "toolkit/QLog.h"
#include "toolkit/SelfDestroy.h"

namespace ec::test {
namespace {

class UtilitiesTest : public ToolkitTest {
protected:
    // Gives root names in the scene's own order, so one comparison covers which roots exist, how
    // many and in what order. Children are not visited.
    static std::vector<std::string> Names(const Scene& s) {
        std::vector<std::string> out;
        for (const auto& root : s.Roots())
            out.push_back(root->name);
        return out;
    }
};

TEST_F(UtilitiesTest, DebugToolLivesOnPermanentGoAndSurvivesSceneChanges) {
    // Scene 0 has a DebugTool on Tools and another on its child PermanentGO, so the test can tell
    // which one is picked. Scene 1 brings a further PermanentGO, which becomes the duplicate.
    AssetStore::Get().AddVirtualFile("zero.json", nlohmann::json::parse(R"({"objects": [
        {"name": "Tools", "components": [{"component": "DebugTool"}],
         "children": [{"name": "PermanentGO", "components": [{"component": "DebugTool"}]}]},
        {"name": "Buttons", "components": [{"component": "DebugToolAdapter"}]}]})"));
    AssetStore::Get().AddVirtualFile("one.json", nlohmann::json::parse(R"({"objects": [
        {"name": "PermanentGO", "components": [{"component": "DebugTool"}]},
        {"name": "Buttons", "components": [{"component": "DebugToolAdapter"}]}]})"));
    engine->SetSceneList({"zero.json", "one.json"});
    engine->LoadSceneNow(0);

    Ref<DebugTool> tool = DebugTool::Instance();
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->name(), "PermanentGO");
    EXPECT_EQ(tool->gameObject().Parent(), nullptr) << "detached to the top level";
    EXPECT_EQ(tool->gameObject().GetScene(), &engine->PersistentScene());
    Ref<GameObject> tools(GameObject::Find("Tools"));
    RunFrames(1);
    EXPECT_TRUE(tools) << "the copy that was not located is neither registered nor removed";

    // Roots()[1] is Buttons: Tools comes first, and PermanentGO has already left for the
    // persistent scene.
    scene().Roots()[1]->GetComponent<DebugToolAdapter>()->LoadScene1();
    RunFrames(1);
    EXPECT_EQ(scene().BuildIndex(), 1);
    EXPECT_FALSE(tools);
    EXPECT_EQ(DebugTool::Instance(), tool) << "the survivor stays the instance";
    // Just after the load the duplicate is still a root; the next frame is what lets its removal
    // show.
    EXPECT_EQ(Names(scene()), (std::vector<std::string>{"PermanentGO", "Buttons"}));
    RunFrames(1);
    // The new scene's PermanentGO was a second copy; it went at the end of the frame, without a line.
    EXPECT_EQ(Names(scene()), std::vector<std::string>{"Buttons"});
    EXPECT_EQ(Names(engine->PersistentScene()), std::vector<std::string>{"PermanentGO"});
    EXPECT_TRUE(tool);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(UtilitiesTest, DebugToolAdapterWithoutADebugToolIsANullReference) {
    auto& adapter = Create("Buttons").AddComponent<DebugToolAdapter>();
    EXPECT_THROW(adapter.LoadScene0(), NullReferenceError);
}

TEST_F(UtilitiesTest, DebugDisablerSwitchesItsListInOrderAndPassesOverGoneEntries) {
    GameObject& a = Create("A");
    GameObject& b = Create("B");
    auto& disabler = Create("Disabler").AddComponent<DebugDisabler>();
    GameObject& gone = Create("Gone");
    // The dead entry sits between A and B, so B changes only if the loop carries on past it.
    disabler.m_activePlayModeGOList = {Ref<GameObject>(a), Ref<GameObject>(gone), Ref<GameObject>(b)};
    DestroyImmediate(&gone);
    disabler.DisableAllObjects();
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    disabler.EnableAllObjects();
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
}

TEST_F(UtilitiesTest, MyRenameNumbersTheActiveDescendantsDepthFirst) {
    GameObject& root = Create("Root");
    GameObject& a = Create("A", &root);
    GameObject& a1 = Create("A1", &a);
    GameObject& off = Create("Off", &root);
    GameObject& offChild = Create("OffChild", &off);
    // Only Off is switched off. OffChild keeps its own active flag, so its unchanged name shows
    // that the whole branch is skipped, and C gets 3 with no gap in the numbers.
    off.SetActive(false);
    GameObject& c = Create("C", &root);
    auto& rename = root.AddComponent<MyRename>();
    rename.nameTemplete = "Wheel";
    rename.Rename();
    EXPECT_EQ(root.name, "Root");
    EXPECT_EQ(a.name, "Wheel (1)");
    EXPECT_EQ(a1.name, "Wheel (2)");
    EXPECT_EQ(c.name, "Wheel (3)");
    EXPECT_EQ(off.name, "Off");
    EXPECT_EQ(offChild.name, "OffChild");

    GameObject& alone = Create("Alone");
    auto& single = alone.AddComponent<MyRename>();
    single.nameTemplete = "Wheel";
    single.Rename();
    EXPECT_EQ(alone.name, "Alone");
}

TEST_F(UtilitiesTest, SelfDestroyRemovesItsObjectAfterItsTime) {
    Scene& s = LoadScene(R"({"objects": [
        {"name": "Spark", "components": [{"component": "SelfDestroy", "destroyTime": 0.5}],
         "children": [{"name": "Glow"}]}]})");
    Ref<GameObject> spark(*s.Roots()[0]);
    Ref<GameObject> glow(*s.Roots()[0]->Children()[0]);
    // 0.45 s is just short of destroyTime and 0.45 + 0.1 = 0.55 s just past it, so the test does
    // not hang on one exact frame.
    RunSeconds(0.45f);
    EXPECT_TRUE(spark);
    RunSeconds(0.1f);
    EXPECT_FALSE(spark);
    EXPECT_FALSE(glow);
}

TEST_F(UtilitiesTest, MyDontDestroyKeepsItsObjectAcrossSceneChanges) {
    Ref<GameObject> kept(Create("Kept"));
    kept->AddComponent<MyDontDestroy>();
    Ref<GameObject> dropped(Create("Dropped"));
    // Both objects start in the scene replaced here; only the one with MyDontDestroy has a place
    // in the persistent scene.
    engine->NewScene("Next");
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(kept->GetScene(), &engine->PersistentScene());
}

TEST_F(UtilitiesTest, PlaceholdersOnlyRegisterThemselves) {
    Ref<DevsManager> devs(Create("Devs").AddComponent<DevsManager>());
    EXPECT_EQ(DevsManager::Instance(), devs);

    Ref<QLog> first(Create("Q1").AddComponent<QLog>());
    EXPECT_EQ(QLog::Instance, first);
    Ref<QLog> second(Create("Q2").AddComponent<QLog>());
    EXPECT_EQ(QLog::Instance, second) << "no duplicate check";
    // A frame is run because a duplicate may be removed late, as DebugTool's is; the first QLog
    // must still be there.
    RunFrames(1);
    EXPECT_TRUE(first);
    EXPECT_TRUE(Lines().empty());
}

} // namespace
} // namespace ec::test
