/*
 * Builds object trees from JSON, copies them and checks that each copy stands on its own. Paths in
 * the data become handles to objects and components; when a tree is cloned or a template nested,
 * handles into the tree must move to the copy while those leading out of it stay. Component names
 * in the data are looked up in the type registry, so types are registered before anything is
 * loaded, and virtual files are added to the store before a scene names them. Data that cannot be
 * loaded must throw with a message that leads to the faulty place, and must leave the scene as it
 * was.
 */
#include "AssetStore.h"
#include "SceneTest.h"
#include "TestComponents.h"
#include "TypeBuilder.h"

#include <stdexcept>

namespace ec::test {
namespace {

class CloneAndLoadTest : public SceneTest {
protected:
    // Runs before each test, so the same types are registered again and again in one program; this
    // relies on a repeated registration being accepted.
    CloneAndLoadTest() { RegisterTestComponents(); }
};

// Two component classes that scene data would both call "Twin".
namespace first {
class Twin : public Behaviour {
    EC_COMPONENT(Twin, Behaviour)
};
EC_DEFINE_TYPE(Twin)
} // namespace first
namespace second {
class Twin : public Behaviour {
    EC_COMPONENT(Twin, Behaviour)
};
EC_DEFINE_TYPE(Twin)
} // namespace second

TEST_F(CloneAndLoadTest, RegistryRefusesASecondTypeUnderATakenName) {
    TypeRegistry::Register<first::Twin>();
    TypeRegistry::Register<first::Twin>(); // again: nothing changes
    try {
        TypeRegistry::Register<second::Twin>();
        FAIL() << "a second type under the name Twin was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "TypeRegistry: two component types are registered as \"Twin\"; give one "
                  "of them another name");
    }
    // The refused registration must not replace the type that already holds the name.
    EXPECT_EQ(TypeRegistry::Find("Twin"), &TypeOf<first::Twin>());
}

TEST_F(CloneAndLoadTest, InstantiateCopiesFieldsAndRepointsInnerHandles) {
    // Not below `root`, so a handle to it leads out of the tree that is copied.
    GameObject& outside = Create("Outside");
    GameObject& root = Create("Cart");
    GameObject& wheel = Create("Wheel", &root);
    wheel.transform().SetLocalPosition({1, 2, 3});
    auto& rec = wheel.AddComponent<Recorder>();
    auto& h = root.AddComponent<Holder>();
    h.speed = 7;
    h.settings.weights = {1, 2};
    h.target = &wheel;
    h.recorder = &rec;
    // One element leads into the tree and one out of it, so re-pointing has to decide for each
    // element of a list, not for the list as a whole.
    h.points = {&wheel.transform(), &outside.transform()};

    GameObject& copy = Instantiate(root);
    // Only the root of the copy gets the suffix; the child below keeps its plain name.
    EXPECT_EQ(copy.name, "Cart(Clone)");
    ASSERT_EQ(copy.Children().size(), 1u);
    GameObject& copyWheel = *copy.Children()[0];
    EXPECT_EQ(copyWheel.name, "Wheel");
    EXPECT_EQ(copyWheel.transform().LocalPosition(), Vector3(1, 2, 3));
    auto* hc = copy.GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->speed, 7);
    EXPECT_EQ(hc->settings.weights, (std::vector<float>{1, 2}));
    EXPECT_EQ(hc->target.Get(), &copyWheel) << "handle inside the tree points at the copy";
    EXPECT_EQ(hc->recorder.Get(), copyWheel.GetComponent<Recorder>());
    EXPECT_EQ(hc->points[0].Get(), &copyWheel.transform());
    EXPECT_EQ(hc->points[1].Get(), &outside.transform()) << "handle outside the tree stays";
    EXPECT_EQ(h.target.Get(), &wheel) << "the original is untouched";
}

TEST_F(CloneAndLoadTest, InstantiateFromATemplateRunsHooksOnlyOnTheCopy) {
    // The journal is static and may still hold the entries of an earlier test.
    Recorder::journal.clear();
    GameObject& tpl =
        LoadTemplate(R"({"name": "Coin", "components": [{"component": "Recorder", "label": "coin"}]})");
    EXPECT_TRUE(Recorder::journal.empty()) << "templates are inert";
    EXPECT_TRUE(tpl.IsTemplate());
    GameObject& parent = Create("Parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& c = Instantiate(tpl, Vector3(1, 0, 0), Quat::Identity(), &parent.transform());
    // Both hooks have run by the time Instantiate returns, without a frame. The "coin" prefix
    // shows that the label was copied before Awake, which already uses it.
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"coin.Awake", "coin.OnEnable"}));
    EXPECT_EQ(c.transform().Position(), Vector3(1, 0, 0));
    // The position passed to Instantiate is in world space, so under a parent at x = 10 the local
    // x is 1 - 10 = -9.
    EXPECT_EQ(c.transform().LocalPosition(), Vector3(-9, 0, 0));
}

TEST_F(CloneAndLoadTest, SceneFileReadsEveryKindOfField) {
    Scene& s = LoadScene(R"({"objects": [
        {"name": "Target", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": "UI",
         "components": [{"component": "Recorder", "label": "t"}],
         "children": [{"name": "Point", "position": [0, 0, 1]}]},
        {"name": "H", "components": [{"component": "Holder", "enabled": false,
            "speed": 2.5, "flag": true, "mode": "Fast", "offset": [1, 0, 0], "tint": "#FF7F00",
            "settings": {"count": 3, "title": "x", "weights": [0.5]},
            "list": [{"count": 1}, {"count": 2}],
            "target": "Target", "recorder": "Target", "points": ["Target/Point"],
            "curve": [[0, 1], [1, 0]]}]}
    ]})");
    ASSERT_EQ(s.Roots().size(), 2u);
    GameObject& target = *s.Roots()[0];
    // The data gives the layer by name, and the object holds its number.
    EXPECT_EQ(target.Layer(), 5);
    // A turn of 90 degrees about y takes the forward axis from +z to +x; the tolerance is for the
    // rounding of the rotation.
    EXPECT_NEAR(target.transform().Forward().x, 1.0f, 1e-5f);
    auto* h = s.Roots()[1]->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->IsEnabled());
    EXPECT_EQ(h->speed, 2.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->mode, Mode::Fast);
    // 7F is 127 of 255, and a colour written without alpha digits is opaque.
    EXPECT_EQ(h->tint, Color(1, 127 / 255.0f, 0, 1));
    EXPECT_EQ(h->settings.count, 3);
    EXPECT_EQ(h->list.size(), 2u);
    EXPECT_EQ(h->target.Get(), &target);
    // The data gives only the object's path; the field's type decides that its Recorder is meant.
    EXPECT_EQ(h->recorder.Get(), target.GetComponent<Recorder>());
    // The local offset (0, 0, 1) is turned by the parent to (1, 0, 0) and added to its position
    // (1, 2, 3).
    EXPECT_EQ(h->points.at(0)->Position(), Vector3(2, 2, 3));
    EXPECT_FLOAT_EQ(h->curve.Evaluate(0.5f), 0.5f);
}

TEST_F(CloneAndLoadTest, NestedTemplateWithOverrides) {
    // Puts the parsed data into the store under this path, so the scene can name it as a template
    // without a file on disk.
    AssetStore::Get().AddVirtualFile("cart.json", nlohmann::json::parse(R"(
        {"name": "Cart", "components": [{"component": "Holder", "speed": 1, "target": "Body"}],
         "children": [{"name": "Body", "components": [{"component": "Holder", "speed": 5}]}]})"));
    Scene& s = LoadScene(R"({"objects": [
        {"template": "cart.json", "name": "PlayerCart", "position": [0, 0, 4],
         "overrides": {"": {"components": {"Holder": {"speed": 9}}},
                       "Body": {"active": false, "components": {"Holder": {"enabled": false, "target": "Other"}}}}},
        {"name": "Other"}]})");
    GameObject& cart = *s.Roots()[0];
    EXPECT_EQ(cart.name, "PlayerCart");
    EXPECT_EQ(cart.GetComponent<Holder>()->speed, 9);
    GameObject& body = *cart.Children()[0];
    EXPECT_EQ(cart.GetComponent<Holder>()->target.Get(), &body)
        << "inner handle of the template is re-pointed";
    EXPECT_FALSE(body.ActiveSelf());
    // An override changes just the fields it lists: it sets the target and the enabled state, so
    // the speed is still the template's 5.
    EXPECT_EQ(body.GetComponent<Holder>()->speed, 5);
    // A path in an override is looked up in the scene, unlike the template's own "Body" above.
    // "Other" comes after the cart in the file, so references can only be resolved once the later
    // objects exist.
    EXPECT_EQ(body.GetComponent<Holder>()->target.Get(), s.Roots()[1].get());
    EXPECT_FALSE(body.GetComponent<Holder>()->IsEnabled()) << "an override's \"enabled\" is no field";
}

// The first copy of a nested template is built from its file and the later ones are cloned: every copy
// is its own, with its own overrides and its inner handles on itself, and the template file's tree is
// that of the file, whatever the copies changed.
TEST_F(CloneAndLoadTest, ATemplateNestedThriceGivesThreeIndependentCopies) {
    AssetStore::Get().AddVirtualFile("cart.json", nlohmann::json::parse(R"(
        {"name": "Cart", "components": [{"component": "Holder", "speed": 1, "target": "Body"}],
         "children": [{"name": "Body", "components": [{"component": "Holder", "speed": 5}]}]})"));
    Scene& s = LoadScene(R"({"objects": [
        {"template": "cart.json", "name": "A", "overrides": {"Body": {"components": {"Holder": {"speed": 6}}}}},
        {"template": "cart.json", "name": "B", "overrides": {"Body": {"components": {"Holder": {"speed": 7}}}}},
        {"template": "cart.json", "name": "C"}]})");
    ASSERT_EQ(s.Roots().size(), 3u);
    // A and B override the body's speed; C does not and must get the file's 5 rather than the 7
    // left by the copy before it.
    const float bodySpeeds[] = {6, 7, 5};
    for (size_t i = 0; i < 3; ++i) {
        GameObject& cart = *s.Roots()[i];
        GameObject& body = *cart.Children().at(0);
        EXPECT_EQ(cart.GetComponent<Holder>()->target.Get(), &body) << cart.name;
        EXPECT_EQ(body.GetComponent<Holder>()->speed, bodySpeeds[i]) << cart.name;
        // A cloned body has to belong to the loaded scene and not to the template it was cloned
        // from.
        EXPECT_EQ(body.GetScene(), &s) << cart.name;
    }
    // A change made after loading must stay in its copy too: the other two carts keep the speed of
    // 1 from the file.
    s.Roots()[0]->GetComponent<Holder>()->speed = 2;
    EXPECT_EQ(s.Roots()[1]->GetComponent<Holder>()->speed, 1);
    EXPECT_EQ(s.Roots()[2]->GetComponent<Holder>()->speed, 1);
    // The overrides wrote speeds 6 and 7 and the scene gave other names, yet the template's own
    // tree must still read "Cart" and 5.
    GameObject& file = AssetStore::Get().LoadTemplate("cart.json");
    EXPECT_EQ(file.name, "Cart");
    EXPECT_EQ(file.Children().at(0)->GetComponent<Holder>()->speed, 5);
    // Three uses of the template are listed as one file.
    EXPECT_EQ(AssetStore::Get().TemplateFiles(), std::vector<std::string>{"cart.json"});
}

TEST_F(CloneAndLoadTest, FindByPathMatchesWholeNamesFromTheTop) {
    Scene& s = LoadScene(R"({"objects": [
        {"name": "A", "children": [{"name": "B", "children": [{"name": "C"}]}]},
        {"name": "XA", "children": [{"name": "B"}]}]})");
    GameObject& a = *s.Roots()[0];
    GameObject& xa = *s.Roots()[1];
    GameObject& b = *a.Children()[0];
    // A path starts at a root and names each level in full. "B/C" fails because B is no root,
    // "A/C" because it skips a level, and "XA/B/C" because the B under XA has no child; "XA/B"
    // must not be mistaken for "A/B", whose text it ends with. A slash at either end is refused as
    // well.
    const std::pair<const char*, GameObject*> cases[] = {
        {"A/B", &b},
        {"XA/B", xa.Children()[0].get()},
        {"A/B/C", b.Children()[0].get()},
        {"B/C", nullptr},
        {"A/C", nullptr},
        {"/A/B", nullptr},
        {"A/B/", nullptr},
        {"XA/B/C", nullptr},
    };
    for (const auto& [path, want] : cases)
        EXPECT_EQ(GameObject::Find(path), want) << path;
}

TEST_F(CloneAndLoadTest, BrokenScenesNameFileObjectAndField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // A message runs from the file to the object's path, the field and the reason. Elements of a
    // list carry their index, as in 'list[0].count', and an object that comes from a template goes
    // by the template's name, here 'Cart', when the scene gives it none.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"component": "Nope"}]}]}]})",
         "broken.json: object 'A/B': field 'components': unknown component 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"component": "Holder", "sped": 1}]}]})",
         "broken.json: object 'A': field 'sped': unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"component": "Holder", "speed": "fast"}]}]})",
         "broken.json: object 'A': field 'speed': expected a number, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"component": "Holder", "target": "A/Missing"}]}]})",
         "broken.json: object 'A': field 'target': no object at path 'A/Missing'"},
        {R"({"objects": [{"name": "A", "components": [{"component": "Holder", "list": [{"count": 1.5}]}]}]})",
         "broken.json: object 'A': field 'list[0].count': expected an integer, got 1.5"},
        {R"({"objects": [{"name": "A", "components": [{"component": "Holder", "mode": "Medium"}]}]})",
         "broken.json: object 'A': field 'mode': unknown value \"Medium\" of Mode"},
        {R"({"objects": [{"name": "A", "colour": 1}]})",
         "broken.json: object 'A': field 'colour': unknown key of an object"},
        {R"({"objects": [{"template": "cart.json", "overrides": {"Body": {"components": {"Holder": {"sped": 1}}}}}]})",
         "broken.json: object 'Cart/Body': field 'sped': unknown field"},
        {R"({"objects": [{"template": "cart.json", "overrides": {"Body": {"components": {"Holder": 7}}}}]})",
         "broken.json: object 'Cart/Body': override of 'Body': the changes of Holder must be an object of "
         "fields"},
    };
    // The last two cases name this template. Its Body does have a Holder, so what is refused is
    // the content of the override and not its path.
    AssetStore::Get().AddVirtualFile("cart.json", nlohmann::json::parse(R"(
        {"name": "Cart", "children": [{"name": "Body", "components": [{"component": "Holder"}]}]})"));
    // The whole text is compared, so a changed wording in the loader has to be changed in the
    // table as well.
    for (const auto& c : cases)
        EXPECT_EQ(LoadError(c.json), c.message) << c.json;
    // Several cases hold a valid object around the faulty part, and even that object must not stay
    // in the scene.
    EXPECT_TRUE(scene().Roots().empty()) << "a refused file adds nothing";
}

TEST_F(CloneAndLoadTest, MissingFileAndBadJsonAreRefusedWithTheirPath) {
    EXPECT_THROW(AssetStore::Get().LoadTemplate("does/not/exist.json"), SceneLoadError);
    // The file names itself as its own child, so loading it would go on without end unless the
    // store notices that this file is already being loaded.
    AssetStore::Get().AddVirtualFile(
        "self.json", nlohmann::json::parse(R"({"name": "S", "children": [{"template": "self.json"}]})"));
    try {
        AssetStore::Get().LoadTemplate("self.json");
        FAIL() << "a template that includes itself must be refused";
    } catch (const SceneLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("includes itself"), std::string::npos) << e.what();
    }
}

TEST_F(CloneAndLoadTest, ADeepChainOfChildrenLoadsCopiesRunsAndUnloads) {
    // With a chain this deep, any step that calls itself once per level risks running out of
    // stack, be it loading, cloning, running frames or freeing.
    constexpr int depth = 10000;
    // Each level one unit above its parent: the deepest object's world position adds them all up.
    nlohmann::json node = {{"name", "n"}, {"components", {{{"component", "Recorder"}}}}};
    // Works from the deepest object outwards: 9999 rounds each wrap the chain so far in a new
    // parent, which gives 10000 objects. The Recorder stays on the innermost one.
    for (int i = 1; i < depth; ++i) {
        nlohmann::json parent = {{"name", "n"}, {"position", {0, 1, 0}}};
        parent["children"] = nlohmann::json::array();
        // Moved and not copied, as a copy would duplicate the whole chain on each round. The
        // emptied `node` gets its new value on the next line.
        parent["children"].push_back(std::move(node));
        node = std::move(parent);
    }
    nlohmann::json file = {{"objects", nlohmann::json::array()}};
    file["objects"].push_back(std::move(node));
    Scene& s = engine->NewScene("chain.json");
    // Hands over the JSON value as it is, so the chain is never turned into text and parsed again.
    AssetStore::Get().LoadSceneInto(file, "chain.json", s);
    ASSERT_EQ(s.Roots().size(), 1u);
    Instantiate(*s.Roots()[0]);
    RunFrames(2);
    // The copy becomes a second root beside the original, and the loop below holds both to the
    // same checks.
    ASSERT_EQ(s.Roots().size(), 2u);
    for (const auto& root : s.Roots()) {
        int levels = 1;
        const GameObject* go = root.get();
        while (!go->Children().empty()) {
            go = go->Children()[0].get();
            ++levels;
        }
        EXPECT_EQ(levels, depth);
        EXPECT_NE(go->GetComponent<Recorder>(), nullptr);
        // The deepest object has no position of its own, and its 9999 ancestors, root included,
        // add 1 each. Whole numbers of this size are exact in a float, so no tolerance is needed.
        EXPECT_EQ(go->transform().Position(), Vector3(0, depth - 1, 0));
    }
    // The reference `s` and the roots behind it must not be used after this.
    engine->NewScene("after"); // frees both chains
}

} // namespace
} // namespace ec::test
