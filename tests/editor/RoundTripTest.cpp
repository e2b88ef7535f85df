// Every scene and template of the game's data folder, saved by the editor without changes, builds the
// same tree again; every registered component type, written as scene data, reads back as the same fields.

#include "AllTypes.h"
#include "AssetStore.h"
#include "EditorModel.h"
#include "Input.h"
#include "KeyValueStore.h"
#include "Physics.h"
#include "PublisherSdk.h"
#include "Random.h"
#include "SceneFieldWriter.h"
#include "SceneSummary.h"
#include "SceneTest.h"
#include "Screen.h"
#include "TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace ec::test {
namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;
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

TEST_F(RoundTripTest, EveryComponentTypeWrittenAndReadBackWritesTheSameFields) {
    size_t written = 0;
    for (const TypeInfo* type : TypeRegistry::All()) {
        if (!type->create)
            continue;
        SCOPED_TRACE(type->name);
        std::unique_ptr<Component> fresh = type->create();
        const auto first = SceneFieldWriter(AssetStore::Get(), "types.json", nullptr).Write(*fresh);
        // On an inactive object, so that no creation hook runs.
        json entry = json(first);
        entry["component"] = type->name;
        const json file = {{"objects", {{{"name", "Probe"}, {"active", false}, {"components", {entry}}}}}};
        Scene& scene = engine->NewScene("types.json");
        try {
            AssetStore::Get().LoadSceneInto(file, "types.json", scene);
        } catch (const SceneLoadError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        const Component* again = scene.Roots().front()->GetComponent(*type);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(SceneFieldWriter(AssetStore::Get(), "types.json", &scene).Write(*again).dump(),
                  first.dump());
        ++written;
    }
    EXPECT_GT(written, 100u);
}

TEST_F(RoundTripTest, EveryTemplateSavedUnchangedBuildsTheSameTree) {
    auto templates = DataFiles(false);
    EXPECT_GT(templates.size(), 20u);
    for (const auto& path : templates) {
        SCOPED_TRACE(path);
        // Compared in order: the keys of every object stay where the file has them.
        ojson original = AssetStore::Get().ReadJsonInFileOrder(path);
        ojson saved = ojson::parse(SceneFileText(original));
        EXPECT_EQ(saved, original);
        GameObject& loaded = AssetStore::Get().LoadTemplate(path);
        GameObject& again = AssetStore::Get().LoadTemplateFrom(json(saved), path);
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
        // Every live component can be written back as this file's data.
        SceneFieldWriter writer(AssetStore::Get(), path, &model.EditedScene());
        model.EditedScene().ForEachObject([&](GameObject& go) {
            for (const auto& c : go.Components())
                try {
                    writer.Write(*c);
                } catch (const SceneWriteError& e) {
                    ADD_FAILURE() << go.Path() << ": " << e.what();
                }
        });
        const std::string saved = "roundtrip/" + path;
        const std::string text = model.DocumentText();
        EXPECT_EQ(ojson::parse(text), AssetStore::Get().ReadJsonInFileOrder(path)); // in the file's key order
        AssetStore::Get().AddVirtualFile(saved, json::parse(text));
        Random::InitState(1);
        model.Open(saved);
        EXPECT_EQ(FirstDifference(SummaryOf(model.EditedScene()), opened), "");
    }
}

} // namespace
} // namespace ec::test
