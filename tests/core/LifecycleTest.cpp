/*
 * Checks when the engine runs component hooks, routines and scene systems, and how objects are
 * found, destroyed and carried over between scenes. Recorder components, Steps and NotingSystem
 * write to one static journal; a test sets up its objects, clears the journal, runs frames and
 * compares the entries. Awake and OnEnable run while a component is being added, so the clearing
 * has to come after the setup when only frame hooks are wanted. The lookup and scene change tests
 * work on the objects themselves instead.
 */
#include "AssetStore.h"
#include "SceneTest.h"
#include "TestComponents.h"
#include "TypeBuilder.h"

namespace ec::test {

namespace {

class LifecycleTest : public SceneTest {
protected:
    // The journal is static and outlives a test, so entries of the test before must be dropped
    // here.
    LifecycleTest() {
        RegisterTestComponents();
        Recorder::journal.clear();
    }
    Recorder& AddRecorder(GameObject& go, const std::string& label) {
        // The label must be set before the hooks run, so build the object outside the scene first.
        auto& r = go.AddComponent<Recorder>();
        r.label = label;
        return r;
    }
    std::vector<std::string>& J() { return Recorder::journal; }
};

// A routine that records each of its steps.
Routine Steps(std::vector<std::string>* out) {
    out->push_back("routine.start");
    co_await NextFrame();
    out->push_back("routine.nextFrame");
    co_await WaitForEndOfFrame();
    out->push_back("routine.endOfFrame");
}

// Starts the routine from Start, so its first entry falls between the object's Start and its first
// Update.
class RoutineStarter : public Behaviour {
    EC_COMPONENT(RoutineStarter, Behaviour)
protected:
    void Start() override { StartCoroutine(Steps(&Recorder::journal)); }
};

TEST_F(LifecycleTest, FrameRunsHooksInTheDocumentedOrder) {
    GameObject& go = Create("A");
    J().clear();
    go.AddComponent<Recorder>().label = "a";
    go.AddComponent<RoutineStarter>();
    J().clear();
    RunFrames(2);
    // 1/60 s frames with a 0.02 s step: the first frame has no physics step, the second has one.
    std::vector<std::string> expected = {"a.Start",           "routine.start", "a.Update",
                                         "a.LateUpdate",      "a.FixedUpdate", "a.Update",
                                         "routine.nextFrame", "a.LateUpdate",  "routine.endOfFrame"};
    // After its NextFrame wait the routine resumes between Update and LateUpdate, and after its
    // end-of-frame wait behind LateUpdate. The whole list is compared, so a hook that runs once
    // too often fails as well.
    EXPECT_EQ(J(), expected);
}

// A scene system that notes its steps in the journal.
template <char Name>
class NotingSystem : public SceneSystem {
public:
    explicit NotingSystem(Scene&) {}
    void FixedStep(float) override { Recorder::journal.push_back(std::string(1, Name) + ".FixedStep"); }
    void AfterFixedStep() override { Recorder::journal.push_back(std::string(1, Name) + ".AfterFixedStep"); }
};

TEST_F(LifecycleTest, SceneSystemsStepInTheOrderTheyWereMade) {
    // Made as b, a, c so that neither sorting by name nor reversing could give the expected order.
    scene().System<NotingSystem<'b'>>();
    scene().System<NotingSystem<'a'>>();
    scene().System<NotingSystem<'c'>>();
    EXPECT_EQ(&scene().System<NotingSystem<'a'>>(), scene().FindSystem<NotingSystem<'a'>>());
    J().clear();
    RunFrames(2); // one physics step, in the second frame
    std::vector<std::string> expected = {"b.FixedStep",      "a.FixedStep",      "c.FixedStep",
                                         "b.AfterFixedStep", "a.AfterFixedStep", "c.AfterFixedStep"};
    EXPECT_EQ(J(), expected);
}

TEST_F(LifecycleTest, AwakeAndEnableRunAtCreationStartOnTheNextFrame) {
    GameObject& go = Create("A");
    auto& r = go.AddComponent<Recorder>();
    EXPECT_EQ(J(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    // Switching off and on before the first frame repeats OnEnable but must not use up or bring
    // forward Start.
    r.SetEnabled(false);
    r.SetEnabled(true);
    EXPECT_EQ(J().back(), "r.OnEnable");
    J().clear();
    RunFrames(1);
    EXPECT_EQ(J().front(), "r.Start");
}

class SpawnInUpdate : public Behaviour {
    EC_COMPONENT(SpawnInUpdate, Behaviour)
protected:
    void Update() override {
        if (!spawned) {
            spawned = true;
            Engine::Current().ActiveScene().CreateObject("Spawned").AddComponent<Recorder>().label = "late";
        }
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsBeforeItsFirstUpdateOnTheNextFrame) {
    Create("Spawner").AddComponent<SpawnInUpdate>();
    RunFrames(1);
    // The spawned recorder's Awake and OnEnable came during the first frame and are dropped. The
    // second frame reaches 2/60 = 0.033 s, past the 0.02 s step, hence the FixedUpdate among the
    // expected entries.
    J().clear();
    RunFrames(1);
    // The recorder's label is set after Awake, so only its later hooks carry "late".
    std::vector<std::string> expected = {"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"};
    EXPECT_EQ(J(), expected);
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrameAndHandlesGoEmpty) {
    GameObject& go = Create("A");
    GameObject& child = Create("Child", &go);
    Ref<GameObject> handle(go);
    // The component sits on the child while only the parent is destroyed, so rec going empty shows
    // that the subtree goes too.
    Ref<Recorder> rec(child.AddComponent<Recorder>());
    Destroy(go);
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    RunFrames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(rec);
    EXPECT_THROW(rec->Ping(), NullReferenceError);
    EXPECT_NE(std::find(J().begin(), J().end(), "r.OnDestroy"), J().end());
    EXPECT_TRUE(scene().Roots().empty());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForItsTime) {
    Ref<GameObject> handle(Create("A"));
    Destroy(handle.Get(), 0.5f);
    // 0.45 s stays short of the 0.5 s delay and another 0.1 s makes 0.55 s, so a frame of 1/60 s
    // more or less from rounding does not change the outcome.
    RunSeconds(0.45f);
    EXPECT_TRUE(handle);
    RunSeconds(0.1f);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    ExpectError("Exception in Recorder.Update on 'A': boom");
    GameObject& a = Create("A");
    a.AddComponent<Recorder>().throwInUpdate = true;
    GameObject& b = Create("B");
    b.AddComponent<Recorder>().label = "b";
    J().clear();
    RunFrames(1);
    EXPECT_NE(std::find(J().begin(), J().end(), "b.Update"), J().end());
    EXPECT_TRUE(Logged("Exception in Recorder.Update on 'A': boom"));
}

TEST_F(LifecycleTest, DeactivationRunsDisableHooksAndReactivationEnables) {
    GameObject& parent = Create("P");
    GameObject& child = Create("C", &parent);
    child.AddComponent<Recorder>();
    J().clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(J(), std::vector<std::string>{"r.OnDisable"});
    // The recorder has not started yet, so a journal that stays at one entry rules out a Start as
    // well as an Update.
    RunFrames(1);
    EXPECT_EQ(J().size(), 1u) << "no Update while inactive";
    parent.SetActive(true);
    EXPECT_EQ(J().back(), "r.OnEnable");
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnlyWhenFirstActivated) {
    // Built outside the scene and switched off first, so that adding the recorder wakes nothing.
    // Adopt takes over ownership, and the reference it returns is the one to use from then on.
    auto tree = std::make_unique<GameObject>("Dormant");
    tree->SetActive(false);
    tree->AddComponent<Recorder>();
    GameObject& go = scene().Adopt(std::move(tree));
    EXPECT_TRUE(J().empty());
    go.SetActive(true);
    EXPECT_EQ(J(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveObjects) {
    GameObject& off = Create("Off");
    off.AddComponent<Holder>();
    off.SetActive(false);
    EXPECT_EQ(FindObjectOfType<Holder>(), nullptr);
    GameObject& on = Create("On");
    auto& h = on.AddComponent<Holder>();
    EXPECT_EQ(FindObjectOfType<Holder>(), &h);
    EXPECT_NE(FindObjectOfType<Holder>(true), &h) << "with inactive ones, the first in scene order";
}

TEST_F(LifecycleTest, ComponentLookupsInChildrenAndParents) {
    GameObject& root = Create("Root");
    GameObject& a = Create("A", &root);
    GameObject& b = Create("B", &a);
    GameObject& c = Create("C", &root);
    auto& hb = b.AddComponent<Holder>();
    auto& hc = c.AddComponent<Holder>();
    // B is two levels down and C one, yet B's holder wins because A's branch is searched to its
    // end before C.
    EXPECT_EQ(root.GetComponentInChildren<Holder>(), &hb) << "depth first";
    EXPECT_EQ(root.GetComponentsInChildren<Holder>(), (std::vector<Holder*>{&hb, &hc}));
    EXPECT_EQ(b.GetComponentInParent<Holder>(), &hb);
    EXPECT_EQ(a.GetComponentInParent<Holder>(), nullptr);
    // Switching off A hides B's holder too, although B's own flag is still on; passing true brings
    // it back.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Holder>(), &hc);
    EXPECT_EQ(root.GetComponentInChildren<Holder>(true), &hb);
}

// A component type of its own below Holder, an interface beside a type, and a subclass declaring nothing.
class FastHolder : public Holder {
    EC_COMPONENT(FastHolder, Holder)
};
struct IProbe {
    virtual ~IProbe() = default;
};
class Probed : public Behaviour, public IProbe {
    EC_COMPONENT(Probed, Behaviour)
};
// Has no EC_COMPONENT line, so its reflected type is Holder's; looking up PlainHolder must still
// tell it from a plain Holder.
class PlainHolder : public Holder {};

TEST_F(LifecycleTest, ComponentLookupsByTypeFollowTheTypesBases) {
    GameObject& go = Create("Go");
    auto& plain = go.AddComponent<Holder>();
    auto& fast = go.AddComponent<FastHolder>();
    auto& probed = go.AddComponent<Probed>();
    auto& unreflected = go.AddComponent<PlainHolder>();
    EXPECT_EQ(go.GetComponent<Holder>(), &plain);
    EXPECT_EQ(go.GetComponent<FastHolder>(), &fast) << "a base is not its subclass";
    // IProbe is a second base and may lie at another address than the component, so the lookup
    // must return the adjusted pointer, as static_cast does.
    EXPECT_EQ(go.GetComponent<IProbe>(), static_cast<IProbe*>(&probed));
    EXPECT_EQ(go.GetComponent<Probed>(), &probed);
    EXPECT_EQ(go.GetComponent<PlainHolder>(), &unreflected) << "a class that inherits its type information";
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go.GetComponents<Holder>(), (std::vector<Holder*>{&plain, &fast, &unreflected}));
    EXPECT_EQ(go.GetComponents<Behaviour>().size(), 4u);
    // Removes the component at once, without waiting for the end of a frame; plain dangles from
    // here on.
    DestroyImmediate(&plain);
    EXPECT_EQ(go.GetComponent<Holder>(), &fast);
}

TEST_F(LifecycleTest, FrameTimeIsClampedUnlessFixed) {
    // 0 hands control back to Frame's argument: 5 s is cut to 1/3 s. A fixed time of 0.25 s then
    // replaces the argument 0.001, and the clock shows the sum, about 0.583 s.
    engine->SetFixedFrameTime(0);
    engine->Frame(5.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    engine->SetFixedFrameTime(0.25f);
    engine->Frame(0.001f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f + 0.25f);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(LifecycleTest, SceneChangeByListPositionKeepsOnlySurvivors) {
    AssetStore::Get().AddVirtualFile("a.json", nlohmann::json::parse(R"({"objects": [{"name": "InA"}]})"));
    AssetStore::Get().AddVirtualFile("b.json", nlohmann::json::parse(R"({"objects": [{"name": "InB"}]})"));
    engine->SetSceneList({"a.json", "b.json"});
    engine->LoadSceneNow(0);
    // Despite its name, keep is the object that goes with its scene; the handle doomed watches it.
    // Survivor, made in the same scene, is the one marked to stay.
    GameObject* keep = GameObject::Find("InA");
    ASSERT_NE(keep, nullptr);
    Ref<GameObject> survivor(scene().CreateObject("Survivor"));
    DontDestroyOnLoad(*survivor);
    Ref<GameObject> doomed(keep);
    engine->LoadScene(1);
    RunFrames(1);
    EXPECT_EQ(scene().BuildIndex(), 1);
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(survivor);
    EXPECT_NE(GameObject::Find("InB"), nullptr);
    auto all = AllObjects();
    EXPECT_EQ(all.front()->name, "InB") << "the active scene first, then the surviving objects";
    EXPECT_EQ(all.back()->name, "Survivor");
}

TEST_F(LifecycleTest, MethodsAreCalledByName) {
    auto& r = Create("A").AddComponent<Recorder>();
    J().clear();
    r.GetTypeInfo().FindMethod("Ping")->invoke(r, {});
    r.GetTypeInfo().FindMethod("Add")->invoke(r, 3);
    EXPECT_EQ(J(), (std::vector<std::string>{"r.Ping", "r.Add3"}));
    // An unknown name gives null, so a caller has to test the result before invoking.
    EXPECT_EQ(r.GetTypeInfo().FindMethod("Nope"), nullptr);
}

EC_DEFINE_TYPE(RoutineStarter)
EC_DEFINE_TYPE(SpawnInUpdate)
EC_DEFINE_TYPE(FastHolder)
EC_DEFINE_TYPE(Probed)

} // namespace
} // namespace ec::test
