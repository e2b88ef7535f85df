// The editor's model without a window: fields set by path and read back through reflection, operations
// called by name, undo and redo of every kind of edit, play and stop, and saving to the scene file.

#include "EditorModel.h"

#include "AssetStore.h"
#include "SceneSummary.h"
#include "SceneTest.h"
#include "TempFolder.h"
#include "TypeBuilder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace ec {

enum class ProbeMode { Idle, Fast };
template <>
struct EnumNames<ProbeMode> {
    // Pairs each number with the name that scene files use for it. The tests below rely on 7
    // having no name here.
    static constexpr std::array<std::pair<int, const char*>, 2> values{{{0, "Idle"}, {1, "Fast"}}};
};

// A nested record, used both as a single field and as a list element. Its non-zero gravity default
// shows whether a new list element takes the record's defaults or plain zeros.
struct ProbeSettings {
    float gravity = 9.8f;
    std::string label;
    // One template serves each visitor that reads, writes or looks up fields, so a key is spelled
    // in one place. The strings are the keys used in scene files and edit paths.
    template <class V>
    void Reflect(V& v) {
        v.Field("gravity", gravity);
        v.Field("label", label);
    }
};

// A field of every kind the inspector edits, an operation with and one without an argument, and an
// Update that changes a field while the game plays.
class EditProbe : public Behaviour {
    EC_COMPONENT(EditProbe, Behaviour)
public:
    float speed = 1;
    int count = 0;
    bool on = false;
    std::string text;
    Vector3 offset{0, 0, 0};
    Quaternion turn{1, 0, 0, 0};
    Color tint = Color::White();
    ProbeMode mode = ProbeMode::Idle;
    AnimationCurve curve;
    std::vector<float> weights;
    ProbeSettings settings;
    std::vector<ProbeSettings> stops;
    // Refers to an object without keeping it alive: a Ref turns false once its object is
    // destroyed, which the tests use to notice a rebuilt scene.
    Ref<GameObject> target;

    template <class V>
    void Reflect(V& v) {
        v.Field("speed", speed);
        v.Field("count", count);
        v.Field("on", on);
        v.Field("text", text);
        v.Field("offset", offset);
        v.Field("turn", turn);
        v.Field("tint", tint);
        v.Field("mode", mode);
        v.Field("curve", curve);
        v.Field("weights", weights);
        v.Field("settings", settings);
        v.Field("stops", stops);
        v.Field("target", target);
        // Methods listed here can be called by name. An unlisted name is refused, as the tests
        // check with "Triple".
        v.Method("Double", &EditProbe::Double);
        v.Method("Add", &EditProbe::Add);
        v.Method("Adopt", &EditProbe::Adopt);
    }
    void Double() { speed *= 2; }
    void Add(int n) { count += n; }
    // Takes its object's first child to the top: a move the file cannot keep as an operation's result.
    void Adopt() { gameObject().Children().front()->transform().SetParent(nullptr); }

protected:
    // Makes speed a counter of the frames in which game code ran.
    void Update() override { speed += 1; }
};
EC_DEFINE_TYPE(EditProbe)

// Makes a top-level object of its own as the scene loads, as the game's level manager does.
class LoadMaker : public Behaviour {
    EC_COMPONENT(LoadMaker, Behaviour)
protected:
    // The object appears in the live scene but has no record in the file, so the editor must tell
    // the two apart when it takes over an operation's changes.
    void Awake() override { gameObject().GetScene()->CreateObject("Made at load"); }
};
EC_DEFINE_TYPE(LoadMaker)

namespace test {
namespace {

using json = nlohmann::json;

// The tests address these records by place: Target is objects[0], Holder is objects[1] and Copy is
// objects[2]. On a live object component 0 is the transform, which the "components" list here does
// not contain, so Holder's component 1 is components[0] in the file. Copy takes its EditProbe and
// its child Lid from Box.json and adds Extra itself.
const char* const kScene = R"({"objects": [
  {"name": "Target"},
  {"name": "Holder", "position": [1, 2, 3], "components": [{"component": "EditProbe", "speed": 2}],
   "children": [{"name": "Child"}]},
  {"name": "Copy", "template": "Box.json", "children": [{"name": "Extra"}]}
]})";
// Lid's count of 5 differs from the default 0, so a test can see whether the template's value
// survives an override of another field.
const char* const kBox = R"({"name": "Box", "components": [{"component": "EditProbe"}],
  "children": [{"name": "Lid", "components": [{"component": "EditProbe", "count": 5}]}]})";

class EditorModelTest : public SceneTest {
protected:
    EditorModelTest() {
        // The scene files name components by text, so the types have to be registered before Open
        // builds the scene.
        TypeRegistry::Register<EditProbe>();
        TypeRegistry::Register<LoadMaker>();
        Write("probe.json", kScene);
        Write("Box.json", kBox);
        // The model takes the store from AssetStore::Get(), so the store is installed on the
        // temporary folder first.
        AssetStore::Install(*engine, folder.Path().string());
        model = std::make_unique<EditorModel>(*engine, AssetStore::Get());
        model->Open("probe.json");
    }

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // anything reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    json OnDisk(const std::string& name) { return json::parse(std::ifstream(folder / name)); }
    // Gives the raw text, for tests where key order and spacing matter; comparing parsed json
    // would hide both.
    std::string ReadText(const std::string& name) {
        std::ifstream in(folder / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Looks the object up afresh on each call, because many edits build the scene again and would
    // leave a kept reference dangling. A missing path is thrown by name here, where a null pointer
    // would crash without saying which object was wanted.
    GameObject& Object(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        if (!go)
            throw std::runtime_error("no object " + path);
        return *go;
    }
    // The component is not checked for null, so the path must lead to an object that has an
    // EditProbe.
    EditProbe& Probe(const std::string& path) { return *Object(path).GetComponent<EditProbe>(); }

    // Declared before the model so that it is destroyed after it: the folder outlives the model
    // that works on its files.
    TempFolder folder;
    std::unique_ptr<EditorModel> model;
};

TEST_F(EditorModelTest, EachKindOfFieldIsSetByPathReadBackThroughReflectionAndSaved) {
    // The path says what to edit and the field says which reflected field to inspect afterwards.
    // They differ for "weights[1]", which is checked through the whole list. A null field means
    // the value is not reflected and holds must look it up itself.
    struct Case {
        const char* path;
        json value;
        const char* field;
        std::function<bool(const FieldRef&)> holds;
    };
    // The rows build on each other. "weights[1]" needs the list set just before it, and
    // "settings.label" needs "settings" to be in the file already. In the braced values, a list of
    // pairs that start with a string becomes a json object and other lists become arrays.
    const Case cases[] = {
        {"speed", 4.5, "speed",
         [](const FieldRef& f) {
             return *f.As<float>() == 4.5f;
         }},
        {"count", 7, "count",
         [](const FieldRef& f) {
             return *f.As<int>() == 7;
         }},
        {"on", true, "on",
         [](const FieldRef& f) {
             return *f.As<bool>();
         }},
        {"text", "hello", "text",
         [](const FieldRef& f) {
             return *f.As<std::string>() == "hello";
         }},
        {"offset",
         {1, -2, 3.5},
         "offset",
         [](const FieldRef& f) {
             return *f.As<Vector3>() == Vector3(1, -2, 3.5f);
         }},
        {"turn",
         {0, 90, 0},
         "turn",
         [](const FieldRef& f) {
             // The file gives Euler angles in degrees. A quaternion and its negative are the same
             // rotation, so the absolute dot product is compared with 1.
             return std::abs(glm::dot(*f.As<Quaternion>(), Quat::Euler(0, 90, 0))) > 0.9999f;
         }},
        {"tint", "#FF000080", "tint",
         [](const FieldRef& f) {
             const Color& c = *f.As<Color>();
             // The last two hex digits are the alpha: 80 is 128, so 128/255.
             return c.r == 1 && c.g == 0 && std::abs(c.a - 128 / 255.0f) < 1e-6f;
         }},
        {"mode", "Fast", "mode",
         [](const FieldRef& f) {
             return *f.As<ProbeMode>() == ProbeMode::Fast;
         }},
        {"curve",
         {{"keys", {{0, 0}, {1, 2}}}},
         "curve",
         [](const FieldRef& f) {
             return f.As<AnimationCurve>()->length() == 2 && f.As<AnimationCurve>()->Evaluate(1) == 2;
         }},
        {"weights",
         {1, 2, 3},
         "weights",
         [](const FieldRef& f) {
             return *f.As<std::vector<float>>() == std::vector<float>{1, 2, 3};
         }},
        {"weights[1]", 9, "weights",
         [](const FieldRef& f) {
             return *f.As<std::vector<float>>() == std::vector<float>{1, 9, 3};
         }},
        {"settings",
         {{"gravity", 3}},
         "settings",
         [](const FieldRef& f) {
             return f.As<ProbeSettings>()->gravity == 3;
         }},
        {"settings.label", "moon", "settings",
         [](const FieldRef& f) {
             // Gravity must still be 3, which shows that setting one member leaves its neighbours
             // alone.
             return f.As<ProbeSettings>()->gravity == 3 && f.As<ProbeSettings>()->label == "moon";
         }},
        {"target", "Target", "target",
         [](const FieldRef& f) {
             // The target is given as a path and arrives as a live object. The typed Ref and the
             // field's untyped handle must agree on it.
             return f.As<Ref<GameObject>>()->Get() == GameObject::Find("Target") &&
                    f.handle->GetObject() == GameObject::Find("Target");
         }},
        {"enabled", false, nullptr,
         [](const FieldRef&) {
             return !GameObject::Find("Holder")->GetComponent<EditProbe>()->IsEnabled();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        model->SetField(Object("Holder"), 1, c.path, c.value);
        // Finds the component again each time it runs, since the second run comes after Open has
        // replaced the objects. The ASSERT inside returns from this lambda alone, so the remaining
        // rows still run.
        auto check = [&] {
            FieldRef field = c.field ? FindField(Probe("Holder"), c.field) : FieldRef{};
            ASSERT_TRUE(!c.field || field);
            // A handle is present for the object reference and for no other field in the table.
            EXPECT_EQ(field.handle != nullptr, c.field && std::string(c.field) == "target");
            EXPECT_TRUE(c.holds(field));
        };
        check();
        // Saving and opening again shows that the value reached the file and not just the live
        // component.
        model->Save();
        model->Open("probe.json");
        check();
    }
    EXPECT_EQ(OnDisk("probe.json")["objects"][1]["components"][0]["settings"],
              json({{"gravity", 3}, {"label", "moon"}}));
}

TEST_F(EditorModelTest, AnEditTheSceneCannotTakeIsRefusedAndChangesNothing) {
    const json before = model->Document();
    struct Case {
        size_t component;
        const char* path;
        json value;
        const char* error;
    };
    // Each row fails for a different reason: an unknown field, a wrong type, an unknown enum name,
    // a missing object, a member of a record that the file does not contain, a vector one number
    // short and a component index past the end.
    const Case cases[] = {
        {1, "sped", 1, "EditProbe has no field 'sped'"},
        {1, "speed", "fast", "field 'speed': expected a number, got a string"},
        {1, "mode", "Slow", "unknown value \"Slow\""},
        {1, "target", "Nowhere", "no object at path 'Nowhere'"},
        {1, "settings.label", "x", "'settings' keeps its default value"},
        {0, "position", {1, 2}, "expected a 3D vector"},
        {4, "speed", 1, "has no component 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            model->SetField(Object("Holder"), c.component, c.path, c.value);
            ADD_FAILURE() << "accepted";
        } catch (const EditError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        // A refusal must leave three things as they were: the document, the live component and the
        // undo history. An edit stopped halfway would show in one of them.
        EXPECT_EQ(model->Document(), before);
        EXPECT_EQ(Probe("Holder").speed, 2);
        EXPECT_FALSE(model->CanUndo());
    }
}

TEST_F(EditorModelTest, FieldAndTransformEditsChangeTheLiveObjectsWhileOtherEditsBuildTheSceneAgain) {
    // These two Refs detect a rebuild. They stay true while their objects live, so checking them
    // after the edits shows whether the scene was changed in place.
    const Ref<GameObject> holder(&Object("Holder"));
    const Ref<GameObject> lid(&Object("Copy/Lid"));
    model->SetField(Object("Holder"), 1, "weights", {1, 2});
    model->SetField(Object("Holder"), 1, "weights[0]", 5);
    model->SetField(Object("Holder"), 1, "target", "Holder/Child");
    model->SetField(Object("Holder"), 1, "enabled", false);
    model->SetField(Object("Copy/Lid"), 1, "count", 9);
    model->SetObjectKey(Object("Holder"), "position", {4, 5, 6});
    ASSERT_TRUE(holder && lid);
    EXPECT_EQ(Probe("Holder").weights, (std::vector<float>{5, 2}));
    EXPECT_EQ(Probe("Holder").target.Get(), &Object("Holder/Child"));
    EXPECT_FALSE(Probe("Holder").IsEnabled());
    EXPECT_EQ(Probe("Copy/Lid").count, 9);
    EXPECT_EQ(holder->transform().Position(), Vector3(4, 5, 6));
    // The summary taken after the in-place edits is compared with the scene that undo and redo
    // build from the document. Equal summaries mean that both routes to a live scene agree.
    const auto inPlace = SummaryOf(model->EditedScene());
    model->Undo();
    model->Redo();
    EXPECT_EQ(FirstDifference(SummaryOf(model->EditedScene()), inPlace), "");
    EXPECT_FALSE(holder); // undo and redo build the scene again
    // The earlier Ref has expired by now, so the tag edit needs a new one to detect its own
    // rebuild.
    const Ref<GameObject> tagged(&Object("Holder"));
    model->SetObjectKey(Object("Holder"), "tag", "Player");
    EXPECT_FALSE(tagged);
    // The position set earlier survives the rebuild because it was written to the document as well
    // as to the live transform.
    EXPECT_EQ(Object("Holder").transform().Position(), Vector3(4, 5, 6));
}

TEST_F(EditorModelTest, ListsTakeNewElementsAndLoseOnesByPlaceOneUndoableEditEach) {
    // Returns a copy of the file's record for Holder's EditProbe, which is component 1 on the live
    // object.
    auto fields = [&] {
        return model->Document()["objects"][1]["components"][0];
    };
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* key;
        json after;
    };
    // Each row starts from the result of the one before. A new number is 0, and a new record is
    // written with all its defaults, so that its members can then be set by path. Removing place 0
    // from [0, 5] moves the 5 down to leave [5].
    const Case cases[] = {
        {"a number to an empty list",
         [&] { model->AddListElement(Object("Holder"), 1, "weights"); },
         "weights",
         {0}},
        {"another", [&] { model->AddListElement(Object("Holder"), 1, "weights"); }, "weights", {0, 0}},
        {"set by place", [&] { model->SetField(Object("Holder"), 1, "weights[1]", 5); }, "weights", {0, 5}},
        {"the first removed",
         [&] { model->RemoveListElement(Object("Holder"), 1, "weights", 0); },
         "weights",
         {5}},
        {"a record", [&] { model->AddListElement(Object("Holder"), 1, "stops"); }, "stops",
         json::parse(R"([{"gravity": 9.8, "label": ""}])")},
        {"a field of the record", [&] { model->SetField(Object("Holder"), 1, "stops[0].label", "far"); },
         "stops", json::parse(R"([{"gravity": 9.8, "label": "far"}])")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json before = model->Document();
        c.edit();
        EXPECT_EQ(fields()[c.key], c.after);
        // One undo must bring back the exact document from before the row; the redo then restores
        // the row's result for the next one.
        model->Undo();
        EXPECT_EQ(model->Document(), before);
        model->Redo();
    }
    EXPECT_EQ(Probe("Holder").weights, std::vector<float>{5});
    ASSERT_EQ(Probe("Holder").stops.size(), 1u);
    EXPECT_EQ(Probe("Holder").stops[0].label, "far");
    EXPECT_EQ(model->UndoLabel(), "Set EditProbe.stops[0].label of Holder");
    const json before = model->Document();
    struct Refused {
        std::function<void()> edit;
        const char* error;
    };
    // The list holds one element by now, so place 1 is just past its end. The other rows name a
    // plain number, a path through a missing element and an unknown field. The message is compared
    // whole below, not searched for a part.
    const Refused refused[] = {
        {[&] { model->RemoveListElement(Object("Holder"), 1, "weights", 1); },
         "EditProbe.weights has no element 1"},
        {[&] { model->AddListElement(Object("Holder"), 1, "speed"); }, "EditProbe.speed is not a list"},
        {[&] { model->AddListElement(Object("Holder"), 1, "stops[3].label"); },
         "EditProbe.stops[3].label is not a list"},
        {[&] { model->AddListElement(Object("Holder"), 1, "nothing"); }, "EditProbe has no field 'nothing'"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.error);
        try {
            r.edit();
            ADD_FAILURE() << "made";
        } catch (const EditError& e) {
            EXPECT_EQ(std::string(e.what()), r.error);
        }
        EXPECT_EQ(model->Document(), before);
    }
}

TEST_F(EditorModelTest, EnumerationsAreSetByNameUnlessTheFileWritesThemAsNumbers) {
    const EnumInfo* info = TypeRegistry::FindEnum(typeid(ProbeMode));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->names, (std::vector<std::pair<long long, std::string>>{{0, "Idle"}, {1, "Fast"}}));
    // The number 1 has a name, so the document gets "Fast" while the component gets the enum
    // value.
    model->SetEnum(Object("Holder"), 1, "mode", 1);
    EXPECT_EQ(model->Document()["objects"][1]["components"][0]["mode"], "Fast");
    EXPECT_EQ(Probe("Holder").mode, ProbeMode::Fast);
    model->SetEnum(Object("Holder"), 1, "mode", 7); // no name: a number
    EXPECT_EQ(model->Document()["objects"][1]["components"][0]["mode"], 7);
    // The form already in the file decides. A number was written just before, so 0 is stored as 0
    // even though it has the name "Idle".
    model->SetEnum(Object("Holder"), 1, "mode", 0); // the file has a number there now
    EXPECT_EQ(model->Document()["objects"][1]["components"][0]["mode"], 0);
    EXPECT_EQ(Probe("Holder").mode, ProbeMode::Idle);
    // speed is a float, and SetEnum refuses a field that is not an enumeration.
    EXPECT_THROW(model->SetEnum(Object("Holder"), 1, "speed", 1), EditError);
}

TEST_F(EditorModelTest, NamedOperationsRunOnTheLiveComponentAndWhatTheyChangeIsSavedAndUndone) {
    // The two calls take speed from 2 to 4 and count from 0 to 3, each as an undoable step of its
    // own.
    model->Call(Probe("Holder"), "Double");
    model->Call(Probe("Holder"), "Add", 3);
    EXPECT_EQ(Probe("Holder").speed, 4);
    EXPECT_EQ(Probe("Holder").count, 3);
    EXPECT_THROW(model->Call(Probe("Holder"), "Triple"), EditError);
    model->Save();
    // Just the two changed fields join the record. The others still have their default values and
    // stay out of the file.
    EXPECT_EQ(OnDisk("probe.json")["objects"][1]["components"][0],
              json::parse(R"({"component": "EditProbe", "speed": 4, "count": 3})"));
    // Takes back Add alone, so speed keeps the result of Double and the undo label moves back to
    // that call.
    model->Undo();
    EXPECT_EQ(Probe("Holder").count, 0);
    EXPECT_EQ(Probe("Holder").speed, 4);
    EXPECT_EQ(model->UndoLabel(), "Double of Holder");

    // What the scene's own code made as it loaded stays out of the file.
    Write("maker.json", R"({"objects": [{"name": "Holder", "components": [{"component": "EditProbe"},
                                                                           {"component": "LoadMaker"}]}]})");
    model->Open("maker.json");
    // Shows that LoadMaker really ran, without which the document check below would pass for the
    // wrong reason.
    ASSERT_NE(GameObject::Find("Made at load"), nullptr);
    model->Call(Probe("Holder"), "Add", 2);
    EXPECT_EQ(model->Document()["objects"].size(), 1u);
    EXPECT_EQ(model->Document()["objects"][0]["components"][0]["count"], 2);
    model->Open("probe.json");
    // Leaves one known entry in the undo history, so the check at the end can tell whether the
    // refused call added another.
    model->Call(Probe("Holder"), "Double");

    // A move is not kept: the scene goes back to the file, and nothing is there to undo.
    const json document = model->Document();
    try {
        model->Call(Probe("Holder"), "Adopt");
        ADD_FAILURE() << "kept";
    } catch (const EditError& e) {
        EXPECT_NE(std::string(e.what()).find("EditProbe.Adopt: 'Child' was moved to another parent"),
                  std::string::npos)
            << e.what();
    }
    // The operation has already moved the live child when the refusal comes, so an unchanged
    // document is not enough: the child must also be back under Holder.
    EXPECT_EQ(model->Document(), document);
    EXPECT_NE(GameObject::Find("Holder/Child"), nullptr);
    EXPECT_EQ(model->UndoLabel(), "Double of Holder");
}

TEST_F(EditorModelTest, EveryKindOfEditIsUndoneAndRedoneExactly) {
    // The text in afterLine is searched for in the summary once the edit is made. In the delete
    // row that text is present before the edit too, so there the comparison of the two summaries
    // carries the proof.
    struct Case {
        const char* what;
        std::function<void(EditorModel&)> edit;
        const char* afterLine; // a line of the scene's summary once the edit is made
    };
    const Case cases[] = {
        {"field", [this](EditorModel& m) { m.SetField(Object("Holder"), 1, "count", 4); }, "count=4"},
        {"transform",
         [this](EditorModel& m) {
             m.SetField(Object("Holder"), 0, "position", {5, 6, 7});
         },
         "Holder active=true tag=Untagged layer=0 at (5, 6, 7)"},
        {"object key", [this](EditorModel& m) { m.SetObjectKey(Object("Holder/Child"), "active", false); },
         "Holder/Child active=false"},
        {"create", [this](EditorModel& m) { m.Create("Made", &Object("Holder")); },
         "Holder/Made active=true"},
        {"create at the top", [](EditorModel& m) { m.Create("Top"); }, "Top active=true"},
        {"delete", [this](EditorModel& m) { m.Delete(Object("Target")); }, "Holder active=true"},
        {"re-parent to the top", [this](EditorModel& m) { m.Reparent(Object("Holder/Child"), nullptr); },
         "Child active=true"},
        {"re-parent under a later sibling",
         [this](EditorModel& m) { m.Reparent(Object("Target"), &Object("Copy")); },
         "Copy/Target active=true"},
        {"template override", [this](EditorModel& m) { m.SetField(Object("Copy/Lid"), 1, "count", 8); },
         "count=8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Summaries are compared, not objects, because undo and redo replace the live objects and
        // pointers to them would not survive.
        const auto before = SummaryOf(model->EditedScene());
        c.edit(*model);
        const auto after = SummaryOf(model->EditedScene());
        EXPECT_NE(after, before);
        bool found = false;
        for (const auto& line : after)
            found = found || line.find(c.afterLine) != std::string::npos;
        EXPECT_TRUE(found) << c.afterLine;
        // An ASSERT, since calling Undo with an empty history would make the rest of the row
        // meaningless.
        ASSERT_TRUE(model->CanUndo());
        model->Undo();
        EXPECT_EQ(SummaryOf(model->EditedScene()), before);
        model->Redo();
        EXPECT_EQ(SummaryOf(model->EditedScene()), after);
        // The saved file builds the same scene.
        model->Save();
        EditorModel reopened(*engine, AssetStore::Get());
        reopened.Open("probe.json");
        EXPECT_EQ(SummaryOf(model->EditedScene()), after);
        model->Open("probe.json");
        // Puts the starting scene back on disk, so unlike the field and list tables above, each
        // row here begins from the same state.
        Write("probe.json", kScene);
        model->Open("probe.json");
    }
}

TEST_F(EditorModelTest, EditsInsideATemplateCopyBecomeOverridesAndStructureThereIsRefused) {
    // Lid and the EditProbe on Copy come from Box.json, so these edits cannot go into records of
    // their own in the scene file and are gathered in Copy's "overrides".
    model->SetField(Object("Copy/Lid"), 1, "speed", 6);
    model->SetObjectKey(Object("Copy/Lid"), "position", {0, 1, 0});
    model->SetField(Object("Copy"), 1, "text", "root");
    model->Save();
    // Overrides are keyed by the path below the copy. The empty key is the copy's own top object,
    // and inside an entry the components are keyed by type name.
    EXPECT_EQ(OnDisk("probe.json")["objects"][2]["overrides"],
              json::parse(R"({"": {"components": {"EditProbe": {"text": "root"}}},
                              "Lid": {"position": [0, 1, 0], "components": {"EditProbe": {"speed": 6}}}})"));
    EXPECT_EQ(Probe("Copy/Lid").count, 5); // the template's own value stays
    // Lid is part of the template, so the scene file has no record of it to delete or to add
    // children to. The third refusal has another reason: an object placed under its own child
    // would form a loop.
    EXPECT_THROW(model->Delete(Object("Copy/Lid")), EditError);
    EXPECT_THROW(model->Create("X", &Object("Copy/Lid")), EditError);
    EXPECT_THROW(model->Reparent(Object("Holder"), &Object("Holder/Child")), EditError);
    // Children the copy adds follow the template's, and take structure edits.
    model->Reparent(Object("Copy/Extra"), &Object("Holder"));
    // The move builds the scene again, and the selection must point at the object under its new
    // path.
    EXPECT_EQ(model->Selected(), &Object("Holder/Extra"));
}

TEST_F(EditorModelTest, PlayRunsACopyAndStopRestoresTheEditStateAndSelection) {
    // An unsaved edit, so the test also shows that playing starts from the edited state and not
    // from the file, where speed is 2.
    model->SetField(Object("Holder"), 1, "speed", 10);
    // Stop has to find this selection again by path, as the objects are built anew.
    model->Select(&Object("Holder/Child"));
    const auto edited = SummaryOf(model->EditedScene());
    const json document = model->Document();
    ASSERT_FALSE(engine->IsPlaying());
    for (int i = 0; i < 2; ++i)
        model->Frame(kFrameTime); // editing runs no game code
    EXPECT_EQ(Probe("Holder").speed, 10);

    model->Play();
    EXPECT_TRUE(engine->IsPlaying());
    for (int i = 0; i < 3; ++i)
        model->Frame(kFrameTime);
    // Three frames each add 1 to the edited 10.
    EXPECT_EQ(Probe("Holder").speed, 13);
    model->paused = true;
    model->Frame(kFrameTime);
    EXPECT_EQ(Probe("Holder").speed, 13);
    // The step request lets a single Frame call through while paused, so the second call below
    // changes nothing.
    model->StepOneFrame();
    model->Frame(kFrameTime);
    model->Frame(kFrameTime);
    EXPECT_EQ(Probe("Holder").speed, 14); // one frame for the step, none after it
    // While playing, edits are refused, since the live objects are a copy that Stop throws away.
    EXPECT_THROW(model->SetField(Object("Holder"), 1, "speed", 1), EditError);
    // Belongs to the playing copy alone. If Stop kept it, the summary comparison below would fail.
    Engine::Current().ActiveScene().CreateObject("Spawned");

    model->Stop();
    EXPECT_FALSE(engine->IsPlaying());
    EXPECT_EQ(SummaryOf(model->EditedScene()), edited);
    EXPECT_EQ(model->Document(), document);
    EXPECT_EQ(model->Selected(), &Object("Holder/Child"));
    ASSERT_TRUE(model->CanUndo()); // the edits before playing are still there to take back
    model->Undo();
    // Undo goes back past the edit made before playing, to the 2 from the file.
    EXPECT_EQ(Probe("Holder").speed, 2);
}

TEST_F(EditorModelTest, OverTheRunningGameItSelectsAndCallsButHasNothingToEditSaveOrStop) {
    // Play is switched on before the second model is made, and that model opens no file. It
    // therefore works on the scene already running and has no document.
    engine->SetPlaying(true);
    EditorModel live(*engine, AssetStore::Get());
    EXPECT_FALSE(live.HasDocument());
    live.Select(&Object("Holder/Child"));
    EXPECT_EQ(live.Selected(), &Object("Holder/Child"));
    // The call acts on the live component directly, 2 doubled to 4, with no document to record it
    // in.
    live.Call(Probe("Holder"), "Double");
    EXPECT_EQ(Probe("Holder").speed, 4);
    EXPECT_THROW(live.SetField(Object("Holder"), 1, "speed", 1), EditError);
    EXPECT_THROW(live.Stop(), EditError);
    EXPECT_THROW(live.Save(), EditError);
    // The refused Stop must not have ended play on its way to the error.
    EXPECT_TRUE(engine->IsPlaying());
}

TEST_F(EditorModelTest, SavingKeepsTheFilesKeyOrderAndLayoutAndPutsNewKeysLast) {
    const std::string file = R"({
  "objects": [
    {"name": "Target"},
    {"position": [1, 2, 3], "name": "Holder", "components": [{"speed": 2, "component": "EditProbe"}]}
  ]
}
)";
    // Holder's keys are deliberately out of alphabetical order, position before name and speed
    // before component, so a writer that sorts keys would change the text.
    Write("ordered.json", file);
    model->Open("ordered.json");
    model->Save();
    // Saving without an edit must reproduce the file character for character.
    EXPECT_EQ(ReadText("ordered.json"), file);
    model->SetField(Object("Holder"), 1, "count", 4);
    model->SetObjectKey(Object("Holder"), "tag", "Player");
    model->Save();
    // The new keys come last in their records, count in the component and tag in the object.
    // Holder's longer record is now split with one key to a line, while its short components list
    // stays on one line.
    EXPECT_EQ(ReadText("ordered.json"), R"({
  "objects": [
    {"name": "Target"},
    {
      "position": [1, 2, 3],
      "name": "Holder",
      "components": [{"speed": 2, "component": "EditProbe", "count": 4}],
      "tag": "Player"
    }
  ]
}
)");
}

TEST_F(EditorModelTest, ATemplateFileIsEditedOnItsOwnAndTheSceneBuiltAgainUsesWhatWasSaved) {
    EXPECT_EQ(model->TemplateFiles(), std::vector<std::string>{"Box.json"});
    model->Open("Box.json");
    EXPECT_TRUE(model->EditingTemplate());
    ASSERT_EQ(model->EditedScene().Roots().size(), 1u);
    // Paths in a template file start below its object.
    model->SetField(Object("Box"), 1, "target", "Lid");
    // Checks the live reference: "Lid" was resolved below Box and not looked for at the top of the
    // scene.
    EXPECT_EQ(Probe("Box").target.Get(), &Object("Box/Lid"));
    model->SetField(Object("Box/Lid"), 1, "count", 6);
    model->Create("Hinge", &Object("Box"));
    // SetHandle takes the object itself and works out the text to store, which the saved file
    // shows as "Hinge". It replaces the earlier reference to Lid.
    model->SetHandle(Object("Box"), 1, "target", Object("Box/Hinge"));
    // Stored paths start below the top object, which leaves the empty text for the top object
    // itself.
    EXPECT_EQ(model->ReferenceTo(Object("Box")), "");
    struct Case {
        std::function<void()> edit;
        const char* error;
    };
    // Each edit would leave the file with a second top object or without its only one. The last
    // row is refused because moving Lid to the top has the same effect as creating an object
    // there.
    const Case refused[] = {
        {[&] { model->Create("Second"); }, "a template file has one top object; add objects below it"},
        {[&] { model->Delete(Object("Box")); },
         "a template file's top object can be neither removed nor moved"},
        {[&] { model->Reparent(Object("Box/Lid"), nullptr); },
         "a template file has one top object; add objects below it"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.error);
        try {
            c.edit();
            ADD_FAILURE() << "made";
        } catch (const EditError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    model->Save();
    const json saved = OnDisk("Box.json");
    EXPECT_EQ(saved["components"][0], json::parse(R"({"component": "EditProbe", "target": "Hinge"})"));
    EXPECT_EQ(saved["children"][0]["components"][0]["count"], 6);
    // Hinge follows Lid and is saved with its name alone, as everything else about it is at its
    // default.
    EXPECT_EQ(saved["children"][1], json::parse(R"({"name": "Hinge"})"));

    // The scene opened again copies the saved template.
    model->Open("probe.json");
    EXPECT_EQ(Probe("Copy/Lid").count, 6);
    // The stored path is resolved inside each copy, so the target is the copy's own Hinge.
    EXPECT_EQ(Probe("Copy").target.Get(), &Object("Copy/Hinge"));
    EXPECT_THROW(model->Open("../Box.json"), SceneLoadError);
    // A failed Open leaves the model on the scene it had before.
    EXPECT_EQ(model->ScenePath(), "probe.json");
}

TEST_F(EditorModelTest, SavingOutsideTheDataFolderIsRefusedAndTheFileIsLeftAlone) {
    model->SetField(Object("Holder"), 1, "speed", 3);
    EXPECT_THROW(model->SaveAs("../elsewhere.json"), EditError);
    // The refused save must not clear the unsaved mark, or the edit could be lost without notice.
    EXPECT_TRUE(model->Dirty());
    EXPECT_EQ(OnDisk("probe.json"), json::parse(kScene));
    // An ordinary save still works after the refusal and writes the edit that was pending.
    model->Save();
    EXPECT_FALSE(model->Dirty());
    EXPECT_EQ(OnDisk("probe.json"), model->Document());
}

} // namespace
} // namespace test
} // namespace ec
