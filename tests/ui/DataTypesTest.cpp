/*
 * Checks the passes that bind name-holding records to scene objects, and the passes that go back
 * from objects to names. A typical test builds a scene with duplicate names, fills a Holder with
 * names or targets, runs a DataTypes pass over it, then looks at the bindings or at the log lines
 * of the walk. The walk follows the order in which Reflect hands over the fields, so the expected
 * log depends on that order. Name lookup needs a collector in the scene, so the tests that expect
 * bindings call AddCollector first. One further test uses the record types directly, without a
 * walk.
 */
#include "toolkit/DataTypes.h"

#include "InterfaceTest.h"
#include "TypeBuilder.h"
#include "toolkit/ButtonString.h"
#include "toolkit/GameObjectString.h"
#include "toolkit/ImageString.h"
#include "toolkit/ScriptString.h"
#include "toolkit/SliderString.h"
#include "toolkit/TextString.h"
#include "toolkit/ToggleString.h"

namespace ec::test {
namespace {

class Tag : public Behaviour {
    EC_COMPONENT(Tag, Behaviour)
};

// Declared outside the holder: a record that the walks do not enter.
struct LooseRecord {
    // Fill gives this a name that does exist in the scene, so an empty Value afterwards shows that
    // the record was passed over, not that the lookup failed.
    GameObjectString inner;
    template <class V>
    void Reflect(V& v) {
        v.Field("inner", inner);
    }
};

// Carries a field for each case the walk treats differently: a single record, a typed script
// record, a list of references, a list of nested records, one nested record, a record declared
// elsewhere and two plain values.
class Holder : public Behaviour {
    EC_COMPONENT(Holder, Behaviour)

    struct Row {
        GameObjectString _title;
        MonoString script;
        int count = 0;
        template <class V>
        void Reflect(V& v) {
            v.Field("_title", _title);
            v.Field("script", script);
            v.Field("count", count);
        }
    };
    struct Group {
        // The name contains "m_" twice, at the start and inside "item_name". Renaming drops both,
        // which gives "Itename".
        GameObjectString m_item_name;
        template <class V>
        void Reflect(V& v) {
            v.Field("m_item_name", m_item_name);
        }
    };

    GameObjectString m_playButton;
    ScriptString<Tag> tag;
    std::vector<GameObjectString> direct;
    std::vector<Row> rows;
    Group group;
    LooseRecord loose;
    int number = 3;
    Ref<GameObject> plain;

    // The first test compares the whole log with this order, and the name and rename tests rely on
    // m_playButton being first. The name test also needs plain to stay last. A field added or
    // moved here changes those expectations.
    template <class V>
    void Reflect(V& v) {
        v.Field("m_playButton", m_playButton);
        v.Field("tag", tag);
        v.Field("direct", direct);
        v.Field("rows", rows);
        v.Field("group", group);
        v.Field("loose", loose);
        v.Field("number", number);
        v.Field("plain", plain);
    }
};

// Its base's nested records are not its own.
class DerivedHolder : public Holder {
    EC_COMPONENT(DerivedHolder, Holder)
};

// Only the name is set; Value stays unbound until a pass fills it.
GameObjectString Named(const std::string& name) {
    GameObjectString s;
    s.m_nameOfObject = name;
    return s;
}

class DataTypesTest : public InterfaceTest {
protected:
    // Every name exists twice: under the root "Menu" and, earlier in the scene, under "Other".
    void LoadObjects() {
        // One JSON array serves both roots. Under "Other" the objects are direct children, while
        // under "Menu" they sit one level deeper in "Box", so a search by root and a search by
        // parent name can both be told from a plain search.
        const char* names = R"([{"name": "Play"}, {"name": "Script", "components": [{"component": "Tag"}]},
            {"name": "Direct"}, {"name": "Row0"}, {"name": "Row1"}, {"name": "Item"}, {"name": "Loose"}])";
        // Comes before the load because the scene text refers to the component by the name "Tag".
        TypeRegistry::Register<Tag>();
        LoadScene(std::string(R"({"objects": [{"name": "Other", "children": )") + names +
                  R"(}, {"name": "Menu", "children": [{"name": "Box", "children": )" + names + "}]}]}");
    }
    // Leaves rows[1].script without a name on purpose, to show that an empty name binds nothing.
    // The number and the plain reference keep their defaults.
    void Fill(Holder& h) {
        h.m_playButton = Named("Play");
        h.tag.m_nameOfObject = "Script";
        h.direct = {Named("Direct")};
        h.rows.resize(2);
        h.rows[0]._title = Named("Row0");
        h.rows[0].script.m_nameOfObject = "Script";
        h.rows[1]._title = Named("Row1");
        h.group.m_item_name = Named("Item");
        h.loose.inner = Named("Loose");
    }
    // Takes the first root of that name and looks for a direct child, then for one under "Box",
    // which covers both layouts of LoadObjects. The result is null if the root or the child is
    // missing.
    GameObject* UnderRoot(const std::string& root, const std::string& name) {
        for (const auto& r : scene().Roots())
            if (r->name == root) {
                Transform* t = r->transform().Find(name);
                if (!t)
                    t = r->transform().Find("Box/" + name);
                return t ? &t->gameObject() : nullptr;
            }
        return nullptr;
    }
    // Keeps info lines only and drops those that mention CollectorScript, so the collector's own
    // messages do not disturb the exact comparisons.
    std::vector<std::string> WalkLines() const {
        std::vector<std::string> out;
        for (const LogLine& line : Lines())
            if (line.level == LogLevel::Info && line.text.find("CollectorScript") == std::string::npos)
                out.push_back(line.text);
        return out;
    }
};

TEST_F(DataTypesTest, FindByNamesAllBindsFieldsListElementsAndOwnRecordsAndReportsTheRest) {
    LoadObjects();
    AddCollector();
    Holder& h = Create("Holder").AddComponent<Holder>();
    Fill(h);
    // Setup may log too; clearing here leaves only what the pass writes.
    log->Clear();

    DataTypes::FindByNamesAll(h);

    EXPECT_EQ(WalkLines(), (std::vector<std::string>{
                               "GameObjectString LoadByName",
                               "ScriptString<Tag> LoadByName",
                               "ListExtraction vector<GameObjectString>",
                               "string IgnoredLoad",
                               "??? IgnoredLoad",
                               "ListExtraction vector<Row>",
                               "GameObjectString LoadByName",
                               "MonoString LoadByName",
                               "int IgnoredLoad",
                               "GameObjectString LoadByName",
                               "MonoString LoadByName",
                               "int IgnoredLoad",
                               "SerializableClassExtraction Group",
                               "GameObjectString LoadByName",
                               "LooseRecord IgnoredLoad",
                               "int IgnoredLoad",
                               "??? IgnoredLoad",
                           }));
    EXPECT_EQ(h.m_playButton.Value.Get(), UnderRoot("Other", "Play"))
        << "the first of the name in scene order";
    EXPECT_EQ(h.tag.Value().Get(), UnderRoot("Other", "Script")->GetComponent<Tag>());
    EXPECT_FALSE(h.direct[0].Value) << "a list of references binds none of them";
    EXPECT_EQ(h.rows[0]._title.Value.Get(), UnderRoot("Other", "Row0"));
    // MonoString does not carry the component type, so the caller names it when asking for the
    // value.
    EXPECT_EQ(h.rows[0].script.Value<Tag>().Get(), UnderRoot("Other", "Script")->GetComponent<Tag>());
    EXPECT_EQ(h.rows[1]._title.Value.Get(), UnderRoot("Other", "Row1"));
    EXPECT_FALSE(h.rows[1].script.m_value) << "an empty name stays unbound";
    EXPECT_EQ(h.group.m_item_name.Value.Get(), UnderRoot("Other", "Item"));
    EXPECT_FALSE(h.loose.inner.Value) << "a record declared elsewhere is not entered";

    // A second pass never replaces a binding.
    GameObject* bound = h.m_playButton.Value.Get();
    // "Item" exists in the scene, so a pass that looked the name up again would bind a different
    // object.
    h.m_playButton.m_nameOfObject = "Item";
    DataTypes::FindByNamesAll(h);
    EXPECT_EQ(h.m_playButton.Value.Get(), bound);
}

TEST_F(DataTypesTest, RecordsNestedInABaseClassAreNotEntered) {
    LoadObjects();
    AddCollector();
    // Group is nested in Holder, not in DerivedHolder, so the single group field is passed over
    // here although the same data binds in a Holder.
    DerivedHolder& h = Create("Holder").AddComponent<DerivedHolder>();
    Fill(h);
    DataTypes::FindByNamesAll(h);
    EXPECT_TRUE(h.m_playButton.Value) << "the base's fields are walked";
    EXPECT_FALSE(h.group.m_item_name.Value);
    EXPECT_TRUE(h.rows[0]._title.Value) << "list elements are entered wherever their type is declared";
}

TEST_F(DataTypesTest, QualifiedPassesUseOneRootOrParentNameAtEveryDepth) {
    struct Case {
        const char* label;
        void (*pass)(Holder&);
    };
    // The first argument stands for the object's own name and counts only when the last one is
    // empty. With "x" and "Menu", the search uses "Menu". The lambdas capture nothing, so they fit
    // the plain function pointer.
    for (const Case& k : {Case{"root from the object's name",
                               [](Holder& h) {
                                   DataTypes::FindByRootNamesChildren("Menu", h, "");
                               }},
                          Case{"root given",
                               [](Holder& h) {
                                   DataTypes::FindByRootNamesChildren("x", h, "Menu");
                               }},
                          Case{"parent from the object's name",
                               [](Holder& h) {
                                   DataTypes::FindByParentNamesChildren("Box", h, "");
                               }},
                          Case{"parent given", [](Holder& h) {
                                   DataTypes::FindByParentNamesChildren("x", h, "Box");
                               }}}) {
        SCOPED_TRACE(k.label);
        LoadObjects();
        AddCollector();
        Holder& h = Create("Holder").AddComponent<Holder>();
        Fill(h);
        k.pass(h);
        // "Other" comes first in the scene, so finding the object under "Menu" shows that the root
        // or parent name was respected. The rows and the group below show the same for nested
        // records.
        EXPECT_EQ(h.m_playButton.Value.Get(), UnderRoot("Menu", "Play"));
        EXPECT_EQ(h.tag.Value().Get(), UnderRoot("Menu", "Script")->GetComponent<Tag>());
        EXPECT_EQ(h.rows[1]._title.Value.Get(), UnderRoot("Menu", "Row1"));
        EXPECT_EQ(h.rows[0].script.Value<Tag>().Get(), UnderRoot("Menu", "Script")->GetComponent<Tag>());
        EXPECT_EQ(h.group.m_item_name.Value.Get(), UnderRoot("Menu", "Item"));
    }
}

TEST_F(DataTypesTest, GetNamesAllTakesTheNamesOfBoundTargets) {
    LoadObjects();
    // No collector is added here: the names are read from targets that are already bound, so
    // nothing has to be looked up.
    Holder& h = Create("Holder").AddComponent<Holder>();
    h.m_playButton.Value = UnderRoot("Menu", "Play");
    h.rows.resize(1);
    h.rows[0]._title.Value = UnderRoot("Menu", "Row0");
    h.group.m_item_name.m_nameOfObject = "kept";
    log->Clear();

    DataTypes::GetNamesAll(h);

    EXPECT_EQ(h.m_playButton.m_nameOfObject, "Play");
    EXPECT_EQ(h.rows[0]._title.m_nameOfObject, "Row0");
    EXPECT_EQ(h.group.m_item_name.m_nameOfObject, "kept") << "an unbound record keeps its name";
    // The first line belongs to m_playButton and the last to plain, so the walk ran through to the
    // final field.
    EXPECT_EQ(WalkLines().front(), "GameObjectString SaveName");
    EXPECT_EQ(WalkLines().back(), "??? IgnoredSave");
}

TEST_F(DataTypesTest, RenameNamesTargetsAfterTheirFields) {
    LoadObjects();
    AddCollector();
    Holder& h = Create("Holder").AddComponent<Holder>();
    h.m_playButton.Value = UnderRoot("Menu", "Play");
    h.rows.resize(3);
    // Only the third row is bound, so the suffix " (2)" must come from the list index, not from a
    // count of bound rows or from the old name "Row0".
    h.rows[2]._title.Value = UnderRoot("Menu", "Row0");
    h.group.m_item_name.Value = UnderRoot("Menu", "Item");
    log->Clear();

    DataTypes::RenameObjectsLikeScriptNames(h, "");

    EXPECT_EQ(UnderRoot("Menu", "PlayButton"), h.m_playButton.Value.Get());
    EXPECT_EQ(h.m_playButton.m_nameOfObject, "PlayButton");
    EXPECT_EQ(h.rows[2]._title.Value->name, "Title (2)");
    EXPECT_EQ(h.rows[2]._title.m_nameOfObject, "Title (2)");
    EXPECT_EQ(h.group.m_item_name.Value->name, "Itename");
    std::vector<std::string> lines = WalkLines();
    // A renamed target is logged by its new name alone.
    EXPECT_EQ(lines[0], "PlayButton");
    EXPECT_EQ(lines[1], "ScriptString<Tag> IgnoredRename") << "an unbound record is reported like any value";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Title (2)"), lines.end());
}

TEST(DataTypesNames, ObjectNameForField) {
    struct Case {
        const char* field;
        const char* suffix;
        const char* expected;
    };
    // "m_" is removed wherever it occurs, then one leading underscore, and the first letter is
    // raised: "_title" with " (2)" becomes "Title (2)", and "__x" loses one underscore to become
    // "_x". A field that is only "m_" yields an empty name.
    for (const Case& k : {Case{"m_playButton", "", "PlayButton"}, Case{"_title", " (2)", "Title (2)"},
                          Case{"m_item_name", "", "Itename"}, Case{"score", "", "Score"}, Case{"m_", "", ""},
                          Case{"__x", "", "_x"}})
        EXPECT_EQ(DataTypes::ObjectNameForField(k.field, k.suffix), k.expected) << k.field;
}

TEST_F(DataTypesTest, RecordAccessorsActOnTheBoundTarget) {
    GameObject& go = Create("Controls");
    ButtonString button;
    button.Value = &go.AddComponent<Button>();
    int clicks = 0;
    button.onClick().AddListener([&] { ++clicks; });
    button.Value->Press();
    EXPECT_EQ(clicks, 1);
    // This call has to come before Value is cleared: it is what lets the record remember its
    // owner, which the next checks and SetActive then use.
    EXPECT_EQ(&button.gameObject(), &go);
    button.Value = nullptr;
    EXPECT_EQ(&button.gameObject(), &go) << "the owner is cached while it exists";
    button.SetActive(false);
    EXPECT_FALSE(go.ActiveSelf());
    go.SetActive(true);

    GameObject& labelGo = Create("Label");
    TextString label;
    label.Value = &labelGo.AddComponent<Text>();
    label.SetText("LEVEL 2");
    EXPECT_EQ(label.text(), "LEVEL 2");

    SliderString slider;
    slider.Value = &Create("Slider").AddComponent<Slider>();
    int changes = 0;
    slider.onValueChanged().AddListener([&](float) { ++changes; });
    slider.SetValue(0.5f);
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    // The new event has no listeners, so the change to 0.7 leaves the counter at the 1 reached by
    // 0.5.
    slider.SetOnValueChanged(CanvasEvent<float>{});
    slider.SetValue(0.7f);
    EXPECT_EQ(changes, 1) << "replacing the event drops its listeners";

    ToggleString toggle;
    toggle.Value = &Create("Toggle").AddComponent<Toggle>();
    toggle.SetIsOn(false);
    EXPECT_FALSE(toggle.isOn());

    ImageString fill;
    fill.Value = &Create("Fill").AddComponent<Image>();
    // 1.5 lies above the range and is cut to 1.
    fill.SetFillAmount(1.5f);
    EXPECT_EQ(fill.fillAmount(), 1.0f);

    GameObjectString empty;
    EXPECT_THROW(empty.SetActive(true), NullReferenceError) << "the accessors need a bound target";
}

// The setup matches the first test except for AddCollector, so the missing collector alone
// explains the unbound field.
TEST_F(DataTypesTest, LoadsNothingWithoutACollector) {
    LoadObjects();
    Holder& h = Create("Holder").AddComponent<Holder>();
    Fill(h);
    DataTypes::FindByNamesAll(h);
    EXPECT_FALSE(h.m_playButton.Value);
}

EC_DEFINE_TYPE(Tag)
EC_DEFINE_TYPE(Holder)
EC_DEFINE_TYPE(DerivedHolder)

} // namespace
} // namespace ec::test
