// Every scene and template of the game's data folder, saved by the editor without changes, builds the
// same tree again.

#include "AllTypes.h"
#include "AssetStore.h"
#include "EditorModel.h"
#include "Input.h"
#include "KeyValueStore.h"
#include "Physics.h"
#include "PublisherSdk.h"
#include "Random.h"
#include "SceneSummary.h"
#include "SceneTest.h"
#include "Screen.h"
#include "TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace ec::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

class RoundTripTest : public SceneTest {
protected:
    RoundTripTest() {
        RegisterAllTypes();
        Screen::UseHeadless();
        Physics::ResetSettings();
        Input::Install(*engine);
        KeyValueStore::OpenShared(folder / "store.db");
        PublisherSdk::Reset();
        PublisherSdk::SetEventsPath(folder / "events.jsonl");
    }
    ~RoundTripTest() override {
        engine->NewScene("Teardown");
        Input::Reset();
        KeyValueStore::CloseShared();
    }

    // The data files of one kind: scenes hold "objects", templates are one object description.
    std::vector<std::string> DataFiles(bool scenes) {
        static const std::set<std::string> objectKeys = {"name",     "active",   "tag",      "layer",
                                                         "position", "rotation", "scale",    "components",
                                                         "children", "template", "overrides"};
        const fs::path root = AssetStore::Get().Root();
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".json")
                continue;
            std::string path = fs::relative(entry.path(), root).generic_string();
            json data = AssetStore::Get().ReadJson(path);
            if (!data.is_object())
                continue;
            bool isScene = data.contains("objects");
            bool isTemplate = !isScene && (data.contains("components") || data.contains("children") ||
                                           data.contains("template"));
            for (auto it = data.begin(); isTemplate && it != data.end(); ++it)
                isTemplate = objectKeys.count(it.key()) > 0;
            if (scenes ? isScene : isTemplate)
                out.push_back(path);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    TempFolder folder;
};

TEST_F(RoundTripTest, EveryTemplateSavedUnchangedBuildsTheSameTree) {
    auto templates = DataFiles(false);
    EXPECT_GT(templates.size(), 20u);
    for (const auto& path : templates) {
        SCOPED_TRACE(path);
        json original = AssetStore::Get().ReadJson(path);
        json saved = json::parse(SceneFileText(original));
        EXPECT_EQ(saved, original);
        GameObject& loaded = AssetStore::Get().LoadTemplate(path);
        GameObject& again = AssetStore::Get().LoadTemplateFrom(saved, path);
        EXPECT_EQ(FirstDifference(SummaryOf(again), SummaryOf(loaded)), "");
    }
}

TEST_F(RoundTripTest, EverySceneSavedUnchangedBuildsTheSameScene) {
    // The effects demo holds the interface without the game manager and upgrade system its buttons call.
    ExpectError("effects/demo/EffectsDemo.json: object 'MainCanvas/");
    ExpectError("GeneratedUI.LinkAll: no CollectorScript in the loaded scenes");
    ExpectError("NullReferenceError in UIManager.Awake on 'MainCanvas'");
    auto scenes = DataFiles(true);
    EXPECT_GE(scenes.size(), 8u);
    for (const auto& path : scenes) {
        SCOPED_TRACE(path);
        // Scenes that pick looks at random at start pick the same ones from the same seed.
        Random::InitState(1);
        EditorModel model(*engine, AssetStore::Get());
        model.Open(path);
        const auto opened = SummaryOf(model.EditedScene());
        const std::string saved = "roundtrip/" + path;
        AssetStore::Get().AddVirtualFile(saved, json::parse(SceneFileText(model.Document())));
        EXPECT_EQ(AssetStore::Get().ReadJson(saved), AssetStore::Get().ReadJson(path));
        Random::InitState(1);
        model.Open(saved);
        EXPECT_EQ(FirstDifference(SummaryOf(model.EditedScene()), opened), "");
    }
}

} // namespace
} // namespace ec::test
