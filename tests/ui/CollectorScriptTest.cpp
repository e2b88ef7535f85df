/*
 * Checks a component that lists the objects of scenes and templates and fills references by object
 * name. LoadPanels provides three objects called Background at different depths, so each form of
 * lookup has to show which one it picks, and At reaches the same objects by path without using the
 * collector. The list is made when the collector is created, so a test sets up its objects before
 * AddCollector or calls Reinitialize afterwards. Bindings leave a reference alone once it is
 * bound, which is why some tests start with filled references. The debug switch belongs to the
 * class and not to one collector.
 */
#include "toolkit/CollectorScript.h"

#include "InterfaceTest.h"
#include "TypeBuilder.h"

namespace ec::test {
namespace {

// An empty component that gives the typed lookups and bindings something to find. EC_DEFINE_TYPE
// at the end of the file completes its declaration.
class Marker : public Behaviour {
    EC_COMPONENT(Marker, Behaviour)
};

class CollectorScriptTest : public InterfaceTest {
protected:
    // Two panels under one canvas share the name "Background"; a third object of that name sits at the top.
    void LoadPanels() {
        LoadScene(R"({"objects": [
            {"name": "MainCanvas", "children": [
                {"name": "PanelA", "children": [{"name": "Background"}, {"name": "Title", "active": false}]},
                {"name": "PanelB", "children": [{"name": "Inner", "children": [{"name": "Background"}]}]}]},
            {"name": "Background"}
        ]})");
    }
    // The object at a path from a root of the active scene, active or not.
    GameObject& At(const std::string& path) {
        // For a path without a slash this is npos, and substr(0, npos) then takes the whole path
        // as the root's name.
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        for (const auto& root : scene().Roots()) {
            if (root->name != rootName)
                continue;
            if (slash == std::string::npos)
                return *root;
            // A miss does not end the search, since another root of the same name may hold the
            // rest of the path.
            if (Transform* t = root->transform().Find(path.substr(slash + 1)))
                return t->gameObject();
        }
        // The result is a reference and cannot be empty, so a wrong path in a test ends it here
        // with the path in the message.
        throw std::runtime_error("no object at " + path);
    }
};

TEST_F(CollectorScriptTest, NameIndexKeepsTheFirstObjectOfEachNameInEnumerationOrder) {
    LoadPanels();
    CollectorScript& c = AddCollector();
    GameObject& first = At("MainCanvas/PanelA/Background");
    GameObject& second = At("MainCanvas/PanelB/Inner/Background");

    EXPECT_EQ(c.GetSceneGameObject("Background"), &first);
    EXPECT_EQ(c.GetSceneGameObject("Background"), &first) << "always the same one";
    // The second Background lies deeper than the top-level one yet comes before it: the whole tree
    // of one root is listed before the next root.
    EXPECT_EQ(c.GetSceneGameObjects("Background"),
              (std::vector<GameObject*>{&first, &second, scene().Roots()[1].get()}));
    EXPECT_EQ(c.GetSceneGameObject("Title"), &At("MainCanvas/PanelA/Title"))
        << "inactive objects are indexed";
    EXPECT_EQ(c.GetSceneGameObject("Missing"), nullptr);

    // The ancestor-qualified binding reaches each of the same-named objects.
    Ref<GameObject> inA, inB, inNone;
    // A lookup by name alone would give the first Background each time. The last argument may name
    // any ancestor: PanelB is two levels above the second Background, with Inner between them.
    c.InitPropertyWhereAnyParentIs(inA, "Background", "PanelA");
    c.InitPropertyWhereAnyParentIs(inB, "Background", "PanelB");
    c.InitPropertyWhereAnyParentIs(inNone, "Background", "Nowhere");
    EXPECT_EQ(inA.Get(), &first);
    EXPECT_EQ(inB.Get(), &second);
    EXPECT_FALSE(inNone);
}

TEST_F(CollectorScriptTest, ListsActiveThenPersistentSceneThenTemplatesAndIndexesOnlySceneObjects) {
    GameObject& tpl = LoadTemplate(R"({"name": "Tpl", "children": [{"name": "Slot", "children": [
        {"name": "Leaf"}, {"name": "Shared"}]}]})");
    GameObject& kept = Create("Shared");
    // Kept is created before local but moves to the persistent scene, so finding it second shows
    // that the order goes by scene and not by age.
    DontDestroyOnLoad(kept);
    GameObject& local = Create("Shared");
    GameObject& hidden = Create("Hidden");
    // The flag has to be set before AddCollector, because the objects are listed there.
    hidden.hideFlags = HideFlags::HideAndDontSave;
    CollectorScript& c = AddCollector();
    GameObject& leaf = *tpl.Children()[0]->Children()[0];

    std::vector<GameObject*> shared = c.GetSceneGameObjects("Shared");
    ASSERT_EQ(shared.size(), 3u);
    EXPECT_EQ(shared[0], &local);
    EXPECT_EQ(shared[1], &kept);
    EXPECT_TRUE(shared[2]->IsTemplate());
    EXPECT_EQ(c.GetSceneGameObject("Shared"), &local);

    EXPECT_EQ(c.GetSceneGameObject("Leaf"), nullptr) << "templates stay out of the name index";
    // The arguments after the name are the root and the direct parent, here Tpl and Slot.
    EXPECT_EQ(c.GetSceneGameObject("Leaf", "Tpl", "Slot"), &leaf) << "but the qualified lookups scan them";
    Ref<Transform> leafTransform;
    c.InitPropertyWhereRootIs(leafTransform, "Leaf", "Tpl");
    EXPECT_EQ(leafTransform.Get(), &leaf.transform());

    EXPECT_TRUE(c.GetSceneGameObjects("Hidden").empty()) << "hidden objects are left out";
    EXPECT_EQ(c.GetSceneGameObject("Hidden"), nullptr);
}

TEST_F(CollectorScriptTest, BindingsFillOnlyEmptyReferences) {
    LoadPanels();
    At("MainCanvas/PanelA/Background").AddComponent<Marker>();
    Marker& other = At("MainCanvas/PanelB").AddComponent<Marker>();
    CollectorScript& c = AddCollector();
    CollectorScript::isDebug = true;

    Ref<GameObject> object = &At("MainCanvas");
    c.InitProperty(object, "Background");
    EXPECT_EQ(object.Get(), &At("MainCanvas")) << "a set reference stays";
    Ref<Marker> marker = &other;
    c.InitProperty(marker, "Background");
    EXPECT_EQ(marker.Get(), &other);
    // Two filled references have been passed in by now, a GameObject and a Marker, yet the line is
    // expected once.
    EXPECT_EQ(
        CountLogged("<color=#000000>CollectorScript: Already initialized property didnt inited</color>"), 1u)
        << "only the generic form reports a set reference";

    Ref<Marker> empty;
    c.InitProperty(empty, "Background");
    EXPECT_EQ(empty.Get(), At("MainCanvas/PanelA/Background").GetComponent<Marker>());
    Ref<Marker> lacking;
    // Title is found by name but carries no Marker, so the reference stays empty and the hint
    // checked below is logged.
    c.InitProperty(lacking, "Title");
    EXPECT_FALSE(lacking) << "the object has no such component";
    EXPECT_TRUE(
        Logged("<color=#000000>CollectorScript: Probably you must Re-initialize Collector through context "
               "menu</color>"));

    // A reference left on a bare transform counts as unbound for the ancestor search.
    Ref<Component> placeholder = &At("MainCanvas").transform();
    c.InitPropertyWhereAnyParentIs(placeholder, "Inner", "PanelB");
    EXPECT_EQ(placeholder.Get(), &At("MainCanvas/PanelB/Inner").transform());
    // This reference also has the type Component, but it holds a Marker and not a bare transform,
    // so it counts as bound and stays.
    Ref<Component> bound = &other;
    c.InitPropertyWhereAnyParentIs(bound, "Inner", "PanelB");
    EXPECT_EQ(bound.Get(), &other);
}

TEST_F(CollectorScriptTest, RootAndParentQualifiedBindingsNeedEveryNameToMatch) {
    LoadPanels();
    // Every Background gets a Marker, so an empty result below can come only from the names and
    // not from a missing component.
    for (const char* path : {"MainCanvas/PanelA/Background", "MainCanvas/PanelB/Inner/Background"})
        At(path).AddComponent<Marker>();
    Scene& s = scene();
    s.Roots()[1]->AddComponent<Marker>(); // the top-level "Background"
    CollectorScript& c = AddCollector();

    struct Case {
        const char* root;
        const char* parent;
        const char* expected; // path, or "" for none
    };
    // Root and parent must both match, and the parent is the direct one. PanelB is an ancestor of
    // a Background, but that object's parent is Inner, so the third case finds nothing.
    for (const Case& k :
         {Case{"MainCanvas", "PanelA", "MainCanvas/PanelA/Background"},
          Case{"MainCanvas", "Inner", "MainCanvas/PanelB/Inner/Background"}, Case{"MainCanvas", "PanelB", ""},
          Case{"Elsewhere", "PanelA", ""}, Case{"Background", "", ""}}) {
        SCOPED_TRACE(std::string(k.root) + " / " + k.parent);
        Ref<Marker> m;
        c.InitPropertyWhereRootParentIs(m, "Background", k.root, k.parent);
        // The lookup that returns an object must agree with the binding in every case.
        GameObject* lookedUp = c.GetSceneGameObject("Background", k.root, k.parent);
        if (*k.expected) {
            EXPECT_EQ(m.Get(), At(k.expected).GetComponent<Marker>());
            EXPECT_EQ(lookedUp, &At(k.expected));
        } else {
            EXPECT_FALSE(m) << "a top-level object has no parent and never matches";
            EXPECT_EQ(lookedUp, nullptr);
        }
    }
    // Without the parent condition the top-level object is its own root.
    Ref<Marker> top;
    c.InitPropertyWhereRootIs(top, "Background", "Background");
    EXPECT_EQ(top.Get(), s.Roots()[1]->GetComponent<Marker>());
}

TEST_F(CollectorScriptTest, IndexIsFrozenUntilReinitialized) {
    LoadPanels();
    CollectorScript& c = AddCollector();
    GameObject& late = Create("Late");
    late.AddComponent<Marker>();
    EXPECT_EQ(c.GetSceneGameObject("Late"), nullptr) << "created after the index";
    // The search by component goes through the same frozen list, so it misses Late although its
    // Marker exists.
    EXPECT_EQ(c.GetSceneGameObject<Marker>(), nullptr);

    DestroyImmediate(&At("MainCanvas/PanelA/Title"));
    EXPECT_EQ(c.GetSceneGameObject("Title"), nullptr) << "a destroyed object reads as empty";
    // The destroyed Title still takes up a place in the list, so the size is read just before the
    // search that drops it.
    size_t listed = c.m_allGameObjects.size();
    // Called only for its effect on the list; the result is not needed.
    c.GetSceneGameObject<Marker>();
    EXPECT_EQ(c.m_allGameObjects.size(), listed - 1) << "the component search drops destroyed objects";

    c.Reinitialize();
    EXPECT_EQ(c.GetSceneGameObject("Late"), &late);
    EXPECT_EQ(c.GetSceneGameObject<Marker>(), late.GetComponent<Marker>());
    EXPECT_EQ(c.GetSceneGameObject<Marker>("Late"), late.GetComponent<Marker>());
    EXPECT_EQ(c.GetSceneGameObjects<Marker>().size(), 1u);
    // The Marker sits on Late alone, so name and component together match nothing here.
    EXPECT_TRUE(c.GetSceneGameObjects<Marker>("Background").empty());
}

TEST_F(CollectorScriptTest, NameContainsFormsMatchParts) {
    LoadPanels();
    CollectorScript& c = AddCollector();
    std::vector<std::string> names;
    for (GameObject* go : c.GetSceneGameObjectsNameContain("Panel"))
        names.push_back(go->name);
    EXPECT_EQ(names, (std::vector<std::string>{"PanelA", "PanelB"}));

    EXPECT_EQ(c.FindAllWhereAnyParentIs("ground", "").size(), 3u);
    // The top-level Background has no ancestors, so it drops out of the three found by the call
    // before.
    std::vector<GameObject*> underPanels = c.FindAllWhereAnyParentIs("ground", "Panel");
    EXPECT_EQ(underPanels, (std::vector<GameObject*>{&At("MainCanvas/PanelA/Background"),
                                                     &At("MainCanvas/PanelB/Inner/Background")}))
        << "each object once, although the second has two matching ancestors";
}

TEST_F(CollectorScriptTest, EveryCreationHookIndexesAndTracesWhenAsked) {
    // Must be on before the collector is added, because the line counted below is written while it
    // is being created.
    CollectorScript::isDebug = true;
    Create("Before");
    CollectorScript& c = AddCollector();
    EXPECT_TRUE(c.IsEnabled());
    EXPECT_EQ(CollectorScript::Instance().Get(), &c);
    EXPECT_EQ(CountLogged("<color=#000000>CollectorScript: CollectorScript is Initialized</color>"), 1u);
    Create("Second").AddComponent<CollectorScript>();
    EXPECT_EQ(CountLogged("<color=#000000>CollectorScript: CollectorScript is Initialized</color>"), 2u)
        << "no duplicate check: the registered collector indexes again";
    // Second was made after c had built its index. It is found without Reinitialize because adding
    // another collector made c index again.
    EXPECT_NE(c.GetSceneGameObject("Second"), nullptr);
}

EC_DEFINE_TYPE(Marker)

} // namespace
} // namespace ec::test
