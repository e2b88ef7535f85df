// The game's own tools run from the editor on a scene: the waypoint graph's AddLink, Build, AddPoint and
// DestroyLinks, the rig cleaner and the arena's room generator change, add and remove objects and
// components, which the editor writes into the scene file, undoes as one step each, and which a reload
// shows.

#include "AllTypes.h"
#include "AssetStore.h"
#include "BoxCollider.h"
#include "EditorModel.h"
#include "Input.h"
#include "MeshFilter.h"
#include "MeshRenderer.h"
#include "Physics.h"
#include "SceneSummary.h"
#include "SceneTest.h"
#include "Screen.h"
#include "TempFolder.h"
#include "prototypes/arena/EnvironmentCreator.h"
#include "toolkit/WayLink.h"
#include "toolkit/WayPoint.h"
#include "toolkit/WayPointSystem.h"
#include "tools/rig/QRemover.h"

#include <fstream>
#include <gtest/gtest.h>

namespace ec::test {
namespace {

using json = nlohmann::json;

// Calls component operations by name through the editor model and checks the outcome in the live
// objects, the saved JSON and the undo history. The first fixture writes a small scene into a
// temporary folder and opens it; its tests call an operation, save, and often reopen to see what
// the file alone brings back. Refused calls throw EditError, after which the tests check that
// nothing was kept. The arena fixture works on a scene of the game and reopens its result from a
// virtual file.
const char* const kGraph = R"({"objects": [
  {"name": "Graph", "components": [{"component": "WayPointSystem", "wayLinksTr": "Graph/Links"}],
   "children": [
     {"name": "Points", "children": [
       {"name": "A", "components": [{"component": "WayPoint"}]},
       {"name": "B", "position": [4, 0, 0], "components": [{"component": "WayPoint"}]}]},
     {"name": "Links"}]}
]})";

class OperationSaveTest : public SceneTest {
protected:
    OperationSaveTest() {
        RegisterAllTypes();
        std::ofstream(folder / "graph.json") << kGraph;
        AssetStore::Install(*engine, folder.Path().string());
        model = std::make_unique<EditorModel>(*engine, AssetStore::Get());
        model->Open("graph.json");
    }

    // Looks the object up by path on each use; the tests call it again after an operation, undo or
    // reopen instead of keeping a reference. A missing object and a missing component both throw
    // with the path, so null is not dereferenced.
    template <class T>
    T& At(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        if (!go || !go->GetComponent<T>())
            throw std::runtime_error("nothing at " + path);
        return *go->GetComponent<T>();
    }
    // Goes through the disk, so the tests compare what was written and not the model's own
    // document. It reads graph.json only; the rig test parses its own file.
    json Saved() {
        model->Save();
        return json::parse(std::ifstream(folder / "graph.json"));
    }
    // The file opened afresh, as the next session of the editor sees it.
    void Reopen() { model->Open("graph.json"); }

    TempFolder folder;
    // Declared after the folder, so it is destroyed first, while the files it opened still exist.
    std::unique_ptr<EditorModel> model;
};

TEST_F(OperationSaveTest, AToolsObjectsAndFieldChangesAreSavedReloadedAndUndoneOneStepEach) {
    model->Call(At<WayPointSystem>("Graph"), "AddLink", std::string("Graph/Points/A, Graph/Points/B"));
    json file = Saved();
    // A reference into file, so it may be used only until file is assigned again further down.
    // Child 0 is Points and child 1 is Links.
    const json& graph = file["objects"][0];
    EXPECT_EQ(graph["children"][1]["children"], json::parse(R"([{"name": "WayLink", "components": [
        {"component": "WayLink", "p1": "Graph/Points/A", "p2": "Graph/Points/B"}]}])"));
    EXPECT_EQ(graph["children"][0]["children"][0]["components"][0]["wayLinks"],
              json::array({"Graph/Links/WayLink"}));
    Reopen();
    WayLink& link = At<WayLink>("Graph/Links/WayLink");
    EXPECT_EQ(link.P1(), &At<WayPoint>("Graph/Points/A"));
    EXPECT_EQ(link.P2(), &At<WayPoint>("Graph/Points/B"));
    // A's list is read from the file with one entry already, so a second attachment while loading
    // would make the size 2.
    ASSERT_EQ(At<WayPoint>("Graph/Points/A").wayLinks.size(), 1u); // the link attaches itself once
    EXPECT_EQ(At<WayPoint>("Graph/Points/B").GetNeighborPoints(),
              std::vector<WayPoint*>{&At<WayPoint>("Graph/Points/A")});

    model->Call(link, "Build");
    EXPECT_TRUE(At<WayLink>("Graph/Links/WayLink").isBuilt);
    model->Call(At<WayPointSystem>("Graph"), "AddPoint", std::string("Graph/Points"));
    // Index 2 comes after A and B. The comparison is exact, so the new point's entry holds no
    // other keys, such as a position.
    EXPECT_EQ(Saved()["objects"][0]["children"][0]["children"][2],
              json::parse(R"({"name": "WayPoint", "components": [{"component": "WayPoint"}]})"));

    // One step each: the point, then the built mark.
    EXPECT_EQ(model->UndoLabel(), "AddPoint of Graph");
    model->Undo();
    EXPECT_EQ(GameObject::Find("Graph/Points/WayPoint"), nullptr);
    EXPECT_TRUE(At<WayLink>("Graph/Links/WayLink").isBuilt);
    model->Undo();
    EXPECT_FALSE(At<WayLink>("Graph/Links/WayLink").isBuilt);
    EXPECT_FALSE(model->CanUndo()); // the link itself was saved and reopened
    // One redo brings back Build alone; the added point stays undone.
    model->Redo();
    EXPECT_TRUE(At<WayLink>("Graph/Links/WayLink").isBuilt);

    // Removing the links removes their objects from the file; the points' lists keep their places, empty.
    model->Call(At<WayPointSystem>("Graph"), "DestroyLinks");
    file = Saved();
    // The emptied list stays as an empty array, where the scene first had no children key for
    // Links at all.
    EXPECT_EQ(file["objects"][0]["children"][1], json::parse(R"({"name": "Links", "children": []})"));
    EXPECT_EQ(file["objects"][0]["children"][0]["children"][0]["components"][0]["wayLinks"],
              json::array({nullptr}));
    Reopen();
    EXPECT_EQ(GameObject::Find("Graph/Links")->Children().size(), 0u);
    // The null left in A's list is read back here and must not count as a neighbour.
    EXPECT_TRUE(At<WayPoint>("Graph/Points/A").GetNeighborPoints().empty());
}

TEST_F(OperationSaveTest, TheRigCleanerSwitchesAndRemovesComponentsInTheFileButNotOnesOfATemplate) {
    std::ofstream(folder / "head.json") << R"({"name": "Head", "components": [
        {"component": "MeshFilter", "mesh": {"builtin": "Sphere"}}, {"component": "MeshRenderer"}]})";
    std::ofstream(folder / "rig.json")
        << R"({"objects": [{"name": "Rig", "components": [{"component": "QRemover"}],
      "children": [{"name": "Body", "components": [{"component": "MeshFilter", "mesh": {"builtin": "Cube"}},
                                                   {"component": "MeshRenderer"}, {"component": "BoxCollider"}]},
                   {"name": "Head", "template": "head.json"}]}]})";
    model->Open("rig.json");
    model->Call(At<QRemover>("Rig"), "DisableMRs");
    model->Call(At<QRemover>("Rig"), "RemoveColliders");
    model->Save();
    const json rig = json::parse(std::ifstream(folder / "rig.json"))["objects"][0];
    EXPECT_EQ(rig["children"][0]["components"],
              json::parse(R"([{"component": "MeshFilter", "mesh": {"builtin": "Cube"}},
                                                               {"component": "MeshRenderer", "enabled": false}])"));
    // The scene file does not list Head's components, so its switched renderer is written as an
    // override on the instance, while Body's change above goes into Body's own entry.
    EXPECT_EQ(rig["children"][1]["overrides"],
              json::parse(R"({"": {"components": {"MeshRenderer": {"enabled": false}}}})"));
    model->Open("rig.json");
    EXPECT_FALSE(At<MeshRenderer>("Rig/Head").IsEnabled());
    EXPECT_EQ(GameObject::Find("Rig/Body")->GetComponent<BoxCollider>(), nullptr);

    // The head's mesh filter comes from its template: removing it there is the template's business.
    const json document = model->Document();
    try {
        // Body's own filter could be removed, yet the checks after the catch expect it to be there
        // still: one component that cannot be removed refuses the whole call.
        model->Call(At<QRemover>("Rig"), "RemoveMeshFilters");
        ADD_FAILURE() << "kept";
    } catch (const EditError& e) {
        EXPECT_NE(
            std::string(e.what()).find("MeshFilter was removed from 'Rig/Head': the component comes from the "
                                       "object's template"),
            std::string::npos)
            << e.what();
    }
    EXPECT_EQ(model->Document(), document);
    EXPECT_NE(GameObject::Find("Rig/Body")->GetComponent<MeshFilter>(), nullptr);
}

TEST_F(OperationSaveTest, AnOperationThatChangesNothingLeavesNothingToUndo) {
    // No such point: the tool logs its error and changes nothing.
    ExpectError("AddLink: 'Graph/Points/A, Nowhere' does not name two WayPoints");
    model->Call(At<WayPointSystem>("Graph"), "AddLink", std::string("Graph/Points/A, Nowhere"));
    // The call returns without throwing, so an unchanged scene must by itself add no undo step and
    // no unsaved mark.
    EXPECT_FALSE(model->CanUndo());
    EXPECT_FALSE(model->Dirty());
}

} // namespace
} // namespace ec::test

namespace ec::test {
namespace {

class ArenaOperationTest : public SceneTest {
protected:
    // Screen, physics settings and input are reached through static calls, so each is set up here
    // before the test opens its scene.
    ArenaOperationTest() {
        RegisterAllTypes();
        Screen::UseHeadless();
        Physics::ResetSettings();
        Input::Install(*engine);
    }
    ~ArenaOperationTest() override {
        // The scene is replaced while Input is still installed, and only then is Input reset.
        engine->NewScene("Teardown");
        Input::Reset();
    }
};

TEST_F(ArenaOperationTest, AGeneratedRoomIsWrittenIntoTheSceneAndBuildsTheSameAgain) {
    EditorModel model(*engine, AssetStore::Get());
    model.Open("scenes/Arena.json");
    auto* creator = FindObjectOfType<EnvironmentCreator>();
    ASSERT_NE(creator, nullptr);
    // The scene has an "Arena" already, which a reference could not tell from the room.
    try {
        model.Call(*creator, "GenerateRoom");
        ADD_FAILURE() << "kept";
    } catch (const EditError& e) {
        EXPECT_NE(std::string(e.what()).find("field 'roomInstance': 'Arena' shares its path with an earlier "
                                             "object"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(model.CanUndo());
    // Searched for again, so that the test does not rely on a pointer from before the refused
    // call.
    creator = FindObjectOfType<EnvironmentCreator>();
    // Component 1 is the first after the transform. Named Hall, the room gets a path of its own,
    // so the same call is now accepted.
    model.SetField(creator->gameObject(), 1, "customRoomName", "Hall");
    model.Call(*creator, "GenerateRoom");
    const auto generated = SummaryOf(model.EditedScene());
    const json document = model.Document();
    ASSERT_NE(GameObject::Find("Hall"), nullptr);
    EXPECT_EQ(FindObjectOfType<EnvironmentCreator>()->roomInstance.Get(), GameObject::Find("Hall"));
    // A virtual file lets the store open the document by path without a file being written among
    // the game's data.
    AssetStore::Get().AddVirtualFile("generated/Arena.json", document);
    model.Open("generated/Arena.json");
    EXPECT_EQ(FirstDifference(SummaryOf(model.EditedScene()), generated), "");
}

} // namespace
} // namespace ec::test
