// A handle field set by a click in the 3D view: the pick waits for the next click, which sets the handle
// to the drawn object under it (a component handle to that object's component of its type) as one edit,
// or refuses what the handle cannot take and changes nothing.

#include "AssetStore.h"
#include "EditorModel.h"
#include "MeshRenderer.h"
#include "Picking.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "TempFolder.h"
#include "TypeBuilder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace ec {

// Holds a handle of each kind; with `spawn` it makes a top-level object as it is created, as the game's
// level manager makes the level.
class PickProbe : public Behaviour {
    EC_COMPONENT(PickProbe, Behaviour)
public:
    float speed = 1;
    bool spawn = false;
    Ref<GameObject> anything;
    Ref<PickProbe> partner;

    template <class V>
    void Reflect(V& v) {
        v.Field("speed", speed);
        v.Field("spawn", spawn);
        v.Field("anything", anything);
        v.Field("partner", partner);
    }

protected:
    void Awake() override {
        if (spawn) {
            GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
            cube.name = "Spawned";
            cube.transform().SetPosition({6, 0, 5});
        }
    }
};
EC_DEFINE_TYPE(PickProbe)

namespace test {
namespace {

using json = nlohmann::json;

// Along +z from the origin: the crate at x = 0, the lamp at x = 3, the spawned cube at x = 6 (z = 5).
const char* const kScene = R"({"objects": [
  {"name": "Holder", "components": [{"component": "PickProbe", "spawn": true}]},
  {"name": "Crate", "position": [0, 0, 5],
   "components": [{"component": "MeshFilter", "mesh": {"builtin": "Cube"}}, {"component": "MeshRenderer"}]},
  {"name": "Lamp", "position": [3, 0, 5],
   "components": [{"component": "MeshFilter", "mesh": {"builtin": "Cube"}}, {"component": "MeshRenderer"},
                  {"component": "PickProbe"}]}
]})";

class HandlePickTest : public SceneTest {
protected:
    HandlePickTest() {
        RegisterRenderTypes();
        TypeRegistry::Register<PickProbe>();
        std::ofstream(folder / "pick.json") << kScene;
        AssetStore::Install(*engine, folder.Path().string());
        model = std::make_unique<EditorModel>(*engine, AssetStore::Get());
        model->Open("pick.json");
    }

    GameObject& Holder() { return *GameObject::Find("Holder"); }
    PickProbe& Probe() { return *Holder().GetComponent<PickProbe>(); }
    static constexpr size_t kProbe = 1; // the component index after the transform
    // A click in the 3D view at this x: what the ray along +z meets.
    void ClickAt(float x) { model->Picked(PickObject(*engine, Ray({x, 0, 0}, {0, 0, 1}))); }

    TempFolder folder;
    std::unique_ptr<EditorModel> model;
};

TEST_F(HandlePickTest, TheNextClickSetsTheHandleAsOneEditThatUndoTakesBack) {
    struct Case {
        const char* field;
        float clickX;
        const char* target; // the object the handle's target sits on, and the path the file names
    };
    const Case cases[] = {{"anything", 0, "Crate"}, {"partner", 3, "Lamp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const json before = model->Document();
        model->PickHandleFor(Holder(), kProbe, c.field);
        EXPECT_EQ(model->PickLabel(), std::string("PickProbe.") + c.field + " of Holder");
        ClickAt(c.clickX);
        EXPECT_FALSE(model->PickingHandle());
        EXPECT_EQ(model->Selected(), nullptr); // the click set the handle instead of selecting
        EXPECT_EQ(model->Document()["objects"][0]["components"][0][c.field], c.target);
        GameObject* target = GameObject::Find(c.target);
        Object* got = FindField(*Holder().Components()[kProbe], c.field).handle->GetObject();
        if (std::string(c.field) == "partner")
            EXPECT_EQ(got, target->GetComponent<PickProbe>());
        else
            EXPECT_EQ(got, target);
        EXPECT_EQ(model->UndoLabel(), std::string("Set PickProbe.") + c.field + " of Holder");
        model->Undo();
        EXPECT_EQ(model->Document(), before);
        EXPECT_EQ(FindField(*Holder().Components()[kProbe], c.field).handle->GetObject(), nullptr);
    }
}

TEST_F(HandlePickTest, WhatTheHandleCannotTakeIsRefusedAndChangesNothing) {
    model->SetField(Holder(), kProbe, "speed", 2); // the scene made its own top-level object, yet edits go on
    const json document = model->Document();
    struct Case {
        const char* field;
        float clickX;
        const char* error;
    };
    const Case cases[] = {
        {"partner", 0, "the object \"Crate\" has no PickProbe"},
        {"anything", 6, "'Spawned' is not in the scene file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        model->PickHandleFor(Holder(), kProbe, c.field);
        try {
            ClickAt(c.clickX);
            ADD_FAILURE() << "the pick was taken";
        } catch (const EditError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        EXPECT_FALSE(model->PickingHandle());
        EXPECT_EQ(model->Document(), document);
        EXPECT_EQ(model->UndoLabel(), "Set PickProbe.speed of Holder");
    }
    // A click on nothing ends the pick and sets nothing; without a pick a click selects.
    model->PickHandleFor(Holder(), kProbe, "anything");
    ClickAt(-5);
    EXPECT_FALSE(model->PickingHandle());
    EXPECT_EQ(model->Document(), document);
    ClickAt(3);
    EXPECT_EQ(model->Selected(), GameObject::Find("Lamp"));
    EXPECT_THROW(model->PickHandleFor(Holder(), kProbe, "speed"), EditError);
}

} // namespace
} // namespace test
} // namespace ec
