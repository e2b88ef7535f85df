/*
 * Checks how a singleton component is located, set up once and protected against second copies.
 * Small manager classes each choose a different SingletonConfig, and their hooks write to one
 * shared journal, so a test can assert which object was set up, how often and in what order. Some
 * tests add components one by one, while others load scenes whose object order decides which
 * creation hook runs first. The fixture empties the journal before each test, since it is a
 * global.
 */
#include "toolkit/Singleton.h"

#include "ToolkitTest.h"
#include "TypeBuilder.h"
#include "toolkit/SingletonBehaviour.h"

#include <string>
#include <vector>

namespace ec::test {
namespace {

// Every set-up and creation hook of the managers below, in order.
std::vector<std::string> journal;

// Puts the object's name before the text: a FlaggedManager on "Game" gives
// "Game.FlaggedManager.Initialize". That prefix is how a test sees which of two copies was set up.
void Note(const Component& c, const std::string& what) {
    journal.push_back(c.name() + "." + what);
}

// The common variant with the duplicate line.
class LineManager : public SingletonBehaviour<LineManager> {
    EC_COMPONENT(LineManager, SingletonBehaviour<LineManager>)
    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};

private:
    void Initialize() override { Note(*this, "LineManager.Initialize"); }
};

// Silent removal; its set-up is switching its per-frame processing on.
class SilentManager : public SingletonBehaviour<SilentManager> {
    EC_COMPONENT(SilentManager, SingletonBehaviour<SilentManager>)
    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::EnableUpdates};
    // Stays at 0 for as long as the component is disabled, so it shows whether the set-up switched
    // the updates on.
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

// The accessor tests isInitialized, which Init sets after Initialize.
class FlaggedManager : public SingletonBehaviour<FlaggedManager> {
    EC_COMPONENT(FlaggedManager, SingletonBehaviour<FlaggedManager>)
    static constexpr SingletonConfig kSingleton{
        .setUp = SingletonSetUp::Initialize, .setsInitialized = true, .instanceTestsInitialized = true};
    // Makes the flag readable from the tests without going through Instance, which could itself
    // set it.
    static bool Flag() { return IsInitialized(); }

private:
    void Initialize() override { Note(*this, "FlaggedManager.Initialize"); }
};

// No duplicate check: every creation hook runs Init.
class UncheckedManager : public SingletonBehaviour<UncheckedManager> {
    EC_COMPONENT(UncheckedManager, SingletonBehaviour<UncheckedManager>)
    static constexpr SingletonConfig kSingleton{.duplicateCheck = false};

private:
    void Initialize() override { Note(*this, "UncheckedManager.Initialize"); }
};

// A class-specific set-up, and a creation hook of its own.
class CustomManager : public SingletonBehaviour<CustomManager> {
    EC_COMPONENT(CustomManager, SingletonBehaviour<CustomManager>)
    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Custom};

protected:
    void Awake() override {
        // The base hook comes first because it locates the instance and calls OnLocated; the
        // journal then holds OnLocated before Awake.
        Super::Awake();
        Note(*this, "CustomManager.Awake");
    }

private:
    // The Custom set-up ends here instead of in Initialize.
    void OnLocated() override { Note(*this, "CustomManager.OnLocated"); }
};

// Reads the managers' Instance from its own creation hook.
class EarlyReader : public Behaviour {
    EC_COMPONENT(EarlyReader, Behaviour)
    Ref<FlaggedManager> flagged;
    Ref<LineManager> line;

protected:
    // Notes itself before the reads, so its entry precedes any set-up that they cause. flagged is
    // read before line, which fixes the order of the two Initialize entries.
    void Awake() override {
        Note(*this, "EarlyReader.Awake");
        flagged = FlaggedManager::Instance();
        line = LineManager::Instance();
    }
};

// Derives from the plain Singleton base and declares no kSingleton, so it shows the behaviour
// without any configuration.
class Spawner : public Singleton<Spawner> {
    EC_COMPONENT(Spawner, Singleton<Spawner>)

protected:
    void Initialize() override { Note(*this, "Spawner.Initialize"); }
};

class SingletonTest : public ToolkitTest {
protected:
    // Registers the classes that the tests name in scene JSON. UncheckedManager and Spawner are
    // only ever added through AddComponent.
    SingletonTest() {
        TypeRegistry::Register<LineManager>();
        TypeRegistry::Register<SilentManager>();
        TypeRegistry::Register<FlaggedManager>();
        TypeRegistry::Register<CustomManager>();
        TypeRegistry::Register<EarlyReader>();
        journal.clear();
    }

    // The line contains the name of the removed object, so tests that look for it must call their
    // later copy "Second".
    static constexpr const char* kLine = "Destroying Second, caused by one singleton instance";

    // Two objects with a manager of class M: the first is registered, the second goes at the end of the
    // frame.
    template <class M>
    void ExpectSecondCopyRemoved(bool withLine) {
        SCOPED_TRACE(TypeNameOf<M>());
        // The helper runs for several classes within one test. Without this, the line logged for
        // LineManager would still be counted for SilentManager, where 0 is expected.
        log->Clear();
        Ref<M> first(Create("First").AddComponent<M>());
        // A Ref to the object and not to the component, since the whole object is expected to go.
        Ref<GameObject> second(Create("Second"));
        second->AddComponent<M>();
        EXPECT_EQ(M::Instance(), first);
        EXPECT_TRUE(second) << "removed at the end of the frame, not at once";
        EXPECT_EQ(CountLogged(kLine), withLine ? 1u : 0u);
        RunFrames(1);
        EXPECT_FALSE(second);
        ASSERT_TRUE(first);
        EXPECT_EQ(M::Instance(), first);
        EXPECT_EQ(CountLogged(kLine), withLine ? 1u : 0u);
    }
};

TEST_F(SingletonTest, SecondCopyIsRemovedAtTheEndOfTheFrameWithOrWithoutTheLine) {
    // The argument repeats each class's duplicateLine setting, which LineManager and CustomManager
    // switch on and the other two leave out.
    ExpectSecondCopyRemoved<LineManager>(true);
    ExpectSecondCopyRemoved<SilentManager>(false);
    ExpectSecondCopyRemoved<FlaggedManager>(false);
    ExpectSecondCopyRemoved<CustomManager>(true);
}

TEST_F(SingletonTest, DuplicateLineIsAPlainLineWrittenWhateverTheSwitches) {
    Create("First").AddComponent<LineManager>();
    Create("Second").AddComponent<LineManager>();
    // Creating the first manager logs nothing, so the single line belongs to the second.
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(Lines()[0].text, kLine);
}

TEST_F(SingletonTest, InstanceReadBeforeTheManagersOwnHookSetsItUpOnceThere) {
    // Reader stands first so that its Awake runs before the managers' own hooks, and its reads
    // have to find managers that are not set up yet.
    LoadScene(R"({"objects": [
        {"name": "Reader", "components": [{"component": "EarlyReader"}]},
        {"name": "Game", "components": [{"component": "FlaggedManager"}]},
        {"name": "Lines", "components": [{"component": "LineManager"}]}]})");
    EXPECT_EQ(journal, (std::vector<std::string>{"Reader.EarlyReader.Awake", "Game.FlaggedManager.Initialize",
                                                 "Lines.LineManager.Initialize"}))
        << "each set-up runs at the first read, and the managers' own hooks do nothing";
    auto* reader = scene().Roots()[0]->GetComponent<EarlyReader>();
    EXPECT_EQ(reader->flagged, FlaggedManager::Instance());
    EXPECT_EQ(reader->line, LineManager::Instance());
    EXPECT_EQ(FlaggedManager::Instance()->name(), "Game");
    EXPECT_TRUE(FlaggedManager::Flag());
    RunFrames(1);
    // Still three entries after a frame: neither the managers' hooks nor the further Instance
    // reads ran a set-up again.
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(SingletonTest, MissingManagerReadsEmptyAndIsSearchedForAgainOnEveryRead) {
    EXPECT_FALSE(LineManager::Instance());
    EXPECT_FALSE(FlaggedManager::Instance());
    EXPECT_FALSE(FlaggedManager::Flag()) << "nothing was set up";
    // Instance gives an empty Ref and does not throw; the error comes from using it.
    EXPECT_THROW(LineManager::Instance()->name(), NullReferenceError);
    // An inactive object's manager is not found either.
    GameObject& off = Create("Off");
    off.SetActive(false);
    off.AddComponent<LineManager>();
    EXPECT_FALSE(LineManager::Instance());
    // Adding the component to an inactive object did not run its creation hook, and the failed
    // reads set nothing up.
    EXPECT_TRUE(journal.empty());
    off.SetActive(true);
    EXPECT_EQ(LineManager::Instance().Get(), off.GetComponent<LineManager>());
    // Activation and the read after it could each trigger the set-up; one entry shows that it ran
    // once.
    EXPECT_EQ(journal, std::vector<std::string>{"Off.LineManager.Initialize"});
}

TEST_F(SingletonTest, FlaggedAccessorLocatesTheNextScenesManagerAfterASceneChange) {
    LoadScene(R"({"objects": [{"name": "Old", "components": [{"component": "FlaggedManager"}]}]})");
    ASSERT_EQ(FlaggedManager::Instance()->name(), "Old");
    ASSERT_TRUE(FlaggedManager::Flag());
    // The flag stays set across the change; the accessor must still notice that its instance is gone.
    LoadScene(R"({"objects": [
        {"name": "Reader", "components": [{"component": "EarlyReader"}]},
        {"name": "New", "components": [{"component": "FlaggedManager"}]}]})");
    // Reader is the first object in the file and so the first root.
    auto* reader = scene().Roots()[0]->GetComponent<EarlyReader>();
    ASSERT_TRUE(reader->flagged);
    EXPECT_EQ(reader->flagged->name(), "New");
    // New is set up at Reader's read although the flag was already true, and its own hook
    // afterwards adds no second entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"Old.FlaggedManager.Initialize", "Reader.EarlyReader.Awake",
                                                 "New.FlaggedManager.Initialize"}));
    engine->NewScene("Empty");
    // The flag alone must not make the accessor answer: with no manager in the scene the result is
    // empty.
    EXPECT_FALSE(FlaggedManager::Instance());
}

TEST_F(SingletonTest, WithoutADuplicateCheckEveryCreationRunsInitAndNothingIsRemoved) {
    Ref<UncheckedManager> first(Create("First").AddComponent<UncheckedManager>());
    Ref<GameObject> second(Create("Second"));
    second->AddComponent<UncheckedManager>();
    RunFrames(1);
    EXPECT_TRUE(second);
    EXPECT_EQ(UncheckedManager::Instance(), first);
    // Both entries name First. The second copy's hook does run Init, but Init works on the located
    // instance, which is still the first one.
    EXPECT_EQ(journal, (std::vector<std::string>{"First.UncheckedManager.Initialize",
                                                 "First.UncheckedManager.Initialize"}));
}

TEST_F(SingletonTest, SetUpVariantsRunOnTheLocatedInstance) {
    LoadScene(R"({"objects": [
        {"name": "Silent", "components": [{"component": "SilentManager", "enabled": false}]},
        {"name": "Custom", "components": [{"component": "CustomManager"}]}]})");
    auto* silent = scene().Roots()[0]->GetComponent<SilentManager>();
    // The scene file disables the component, so being enabled now can only come from the set-up.
    EXPECT_TRUE(silent->IsEnabled()) << "its set-up switches its per-frame processing on";
    RunFrames(2);
    EXPECT_EQ(silent->updates, 2);
    // SilentManager writes nothing to the journal, so only the two hooks of CustomManager appear.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Custom.CustomManager.OnLocated", "Custom.CustomManager.Awake"}));
}

TEST_F(SingletonTest, PlainSingletonRegistersTheFirstAndRemovesLaterCopiesSilently) {
    Ref<Spawner> first(Create("First").AddComponent<Spawner>());
    Ref<GameObject> second(Create("Second"));
    second->AddComponent<Spawner>();
    EXPECT_EQ(Spawner::Instance(), first);
    RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(Lines().empty());
    // The second copy is turned away before Initialize, so it leaves no entry.
    EXPECT_EQ(journal, std::vector<std::string>{"First.Spawner.Initialize"});
}

// Each class above that uses EC_COMPONENT has its matching line here, including those that the
// fixture does not register.
EC_DEFINE_TYPE(LineManager)
EC_DEFINE_TYPE(SilentManager)
EC_DEFINE_TYPE(FlaggedManager)
EC_DEFINE_TYPE(UncheckedManager)
EC_DEFINE_TYPE(CustomManager)
EC_DEFINE_TYPE(EarlyReader)
EC_DEFINE_TYPE(Spawner)

} // namespace
} // namespace ec::test
