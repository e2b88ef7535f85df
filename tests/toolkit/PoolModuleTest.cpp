/*
 * Exercises the prefab pool from registration to clearing: Get turns a registered template into
 * copies, Pool queues them for reuse and Clear forgets them. The fixture registers one Coin
 * template before each test, and the tests compare object pointers to tell a reused copy from a
 * new one. The registry, the queues and the debug switch are reached as statics of PoolModule, so
 * a test that changes them has to reckon with the next one. Error lines are announced with
 * ExpectError before the call that logs them and then looked up word for word.
 */
#include "toolkit/PoolModule.h"

#include "PhysicsTypes.h"
#include "Rigidbody.h"
#include "ToolkitTest.h"
#include "toolkit/RigidbodyReuse.h"

#include <string>
#include <vector>

namespace ec::test {
namespace {

class PoolModuleTest : public ToolkitTest {
protected:
    // Physics types are registered before templates are loaded, since the Crate template further
    // down names a Rigidbody and a BoxCollider. The pose given to Coin is neither zero nor
    // unrotated, so a copy left at a default pose would show.
    PoolModuleTest() {
        RegisterPhysicsTypes();
        PoolModule::isDebug = false;
        coin =
            &LoadTemplate(R"({"name": "Coin", "position": [1, 2, 3], "rotation": [0, 90, 0]})", "Coin.json");
        PoolModule::RegisterPrefab(coin);
    }
    // The switch is static and outlives the fixture; left on, it would add trace lines to tests
    // that compare the log.
    ~PoolModuleTest() override { PoolModule::isDebug = false; }

    // Counts the copies waiting under a copy name, so the suffix belongs in the argument:
    // "Coin(Clone)", not "Coin". The lookup uses find because operator[] would add an empty queue
    // to the pool being tested. A name with no queue and a name with an empty one both give 0.
    size_t Queued(const std::string& name) {
        auto& queues = **PoolModule::pool;
        auto it = queues.find(name);
        return it == queues.end() ? 0 : it->second.size();
    }

    GameObject* coin = nullptr;
};

TEST_F(PoolModuleTest, TemplateAndCopyNamesAreOneRequestAndAPooledCopyComesBackItself) {
    GameObject* first = PoolModule::Get("Coin");
    ASSERT_NE(first, nullptr) << "the first Get makes a copy though nothing was pooled";
    EXPECT_EQ(first->name, "Coin(Clone)");
    EXPECT_FALSE(first->IsTemplate());
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->transform().Position(), Vector3(1, 2, 3)) << "at the template's own pose";
    EXPECT_EQ(first->transform().Parent(), nullptr) << "at the top of the scene";

    PoolModule::Pool(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(PoolModule::Get("Coin(Clone)"), first) << "Coin(Clone) asks for the same template as Coin";
    EXPECT_TRUE(first->ActiveSelf());
    PoolModule::Pool(first);
    EXPECT_EQ(PoolModule::Get(coin), first) << "by the template object itself";
    EXPECT_EQ(Queued("Coin(Clone)"), 0u) << "the queue stays, empty";

    // First in, first out.
    std::vector<GameObject*> copies{first, PoolModule::Get("Coin"), PoolModule::Get("Coin")};
    // first is still handed out at this point, so both Get calls in the list above met an empty
    // queue and each had to make a copy.
    EXPECT_NE(copies[1], copies[2]);
    // The copies go back in the order 1, 0, 2, which differs from their creation order. A queue
    // then returns 1, 0, 2, while a stack would return 2, 0, 1 and a pool sorted by creation 0, 1,
    // 2.
    for (int i : {1, 0, 2})
        PoolModule::Pool(copies[static_cast<size_t>(i)]);
    EXPECT_EQ(PoolModule::Get("Coin"), copies[1]);
    EXPECT_EQ(PoolModule::Get("Coin"), copies[0]);
    EXPECT_EQ(PoolModule::Get("Coin"), copies[2]);
    GameObject* fresh = PoolModule::Get("Coin");
    EXPECT_EQ(std::count(copies.begin(), copies.end(), fresh), 0) << "an empty queue makes a new copy";
    EXPECT_TRUE(Lines().empty()) << "nothing traced or reported";
}

TEST_F(PoolModuleTest, UnknownRenamedAndSuffixedNamesAreRefusedWithTheirErrorLines) {
    // The expected lines stand in the order in which the calls below log them.
    ExpectError("Please Register(Gem(Clone)) prefab before use it in pool system");
    ExpectError("Please Register(Coin(Clone) 1) prefab before use it in pool system");
    ExpectError(
        "Make sure you are adding prefab without (Clone) postfix here. What was passed: Coin(Clone) 1");
    ExpectError(
        "RegisterPrefab: Coin(Clone) is already registered by another prefab; Coin was not registered");
    ExpectError("RegisterPrefab: the prefab is missing");
    ExpectError("Please Register(Coin(Clone)) prefab before use it in pool system");
    const std::string unregistered = "Please Register(Gem(Clone)) prefab before use it in pool system";
    // The request says "Gem" but the error names "Gem(Clone)": Get adds the suffix before it looks
    // the name up.
    EXPECT_EQ(PoolModule::Get("Gem"), nullptr);
    EXPECT_TRUE(Logged(unregistered));

    GameObject* copy = PoolModule::Get("Coin");
    // Pool goes by the object's current name, so renaming a copy cuts its tie to the template even
    // though the pool made it.
    copy->name = "Coin(Clone) 1";
    PoolModule::Pool(copy);
    EXPECT_TRUE(Logged("Please Register(Coin(Clone) 1) prefab before use it in pool system"));
    EXPECT_TRUE(copy->ActiveSelf()) << "left untouched";
    EXPECT_EQ(Queued("Coin(Clone)"), 0u);
    EXPECT_EQ(Queued("Coin(Clone) 1"), 0u);

    // The name ends in " 1", not in the suffix, and is still refused, so the postfix counts
    // wherever it stands in the name.
    PoolModule::RegisterPrefab(copy);
    EXPECT_TRUE(Logged(
        "Make sure you are adding prefab without (Clone) postfix here. What was passed: Coin(Clone) 1"));
    // Registration keys a template by its name plus the suffix, so this is the key the refused
    // object would have received.
    EXPECT_FALSE((*PoolModule::prefabRegistry)->contains("Coin(Clone) 1(Clone)"));

    // One template per copy name: another one is refused while the first lives; the same one again is fine.
    GameObject& other = LoadTemplate(R"({"name": "Coin", "position": [9, 9, 9]})", "OtherCoin.json");
    PoolModule::RegisterPrefab(coin);
    PoolModule::RegisterPrefab(&other);
    EXPECT_TRUE(Logged(
        "RegisterPrefab: Coin(Clone) is already registered by another prefab; Coin was not registered"));
    // The renamed copy never entered a queue, so this Get makes a new one. Its position of (1, 2,
    // 3) rather than (9, 9, 9) shows that the first template still owns the name.
    EXPECT_EQ(PoolModule::Get("Coin")->transform().Position(), Vector3(1, 2, 3));
    for (const LogLine& line : Lines())
        EXPECT_EQ(line.level, LogLevel::Error) << line.text;

    PoolModule::Clear(false);
    PoolModule::RegisterPrefab(nullptr);
    EXPECT_TRUE(Logged("RegisterPrefab: the prefab is missing"));
    EXPECT_EQ(PoolModule::Get("Coin"), nullptr) << "Clear forgets the templates";
}

TEST_F(PoolModuleTest, ClearRemovesOnlyQueuedCopiesWhenAsked) {
    GameObject* live = PoolModule::Get("Coin");
    GameObject* queued = PoolModule::Get("Coin");
    PoolModule::Pool(queued);
    // Refs turn false once their object is destroyed, which the raw pointers cannot show. Only
    // queued went back to the pool, so it is the only copy that Clear may remove.
    Ref<GameObject> liveRef(live), queuedRef(queued);
    PoolModule::Clear(true);
    RunFrames(1);
    EXPECT_FALSE(queuedRef) << "the queued copy left the scene";
    EXPECT_TRUE(liveRef) << "the live copy is the caller's";
    EXPECT_TRUE((*PoolModule::pool)->empty());

    // Clear drops registrations whatever its argument, so the template has to be registered again
    // before the next Get.
    PoolModule::RegisterPrefab(coin);
    GameObject* kept = PoolModule::Get("Coin");
    PoolModule::Pool(kept);
    Ref<GameObject> keptRef(kept);
    PoolModule::Clear(false);
    RunFrames(1);
    ASSERT_TRUE(keptRef) << "stays in the scene";
    EXPECT_FALSE(kept->ActiveSelf()) << "inactive and no longer known";
    PoolModule::RegisterPrefab(coin);
    // kept is known to be alive here, so a different pointer really means a different object and
    // not a reused address.
    EXPECT_NE(PoolModule::Get("Coin"), kept);
}

TEST_F(PoolModuleTest, CopiesAndTemplatesGoneWithTheirSceneAreNotHandedOut) {
    ExpectError("PoolModule: the prefab registered as Gem(Clone) is gone; register it again");
    GameObject* a = PoolModule::Get("Coin");
    GameObject* b = PoolModule::Get("Coin");
    PoolModule::Pool(a);
    PoolModule::Pool(b);
    // a was returned first and is at the head of the queue, so the next Get meets the destroyed
    // copy before it reaches b.
    DestroyImmediate(a);
    EXPECT_EQ(PoolModule::Get("Coin"), b) << "the gone copy is passed over";
    engine->NewScene("Next");
    // Coin is not registered again after the scene change: its registration and its template both
    // outlast the scene, and the copy is placed in the new one.
    GameObject* c = PoolModule::Get("Coin");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetScene(), &scene());

    // Unlike Coin, this template is an ordinary scene object, so it can be destroyed while it is
    // still registered.
    GameObject& sceneCoin = Create("Gem");
    PoolModule::RegisterPrefab(&sceneCoin);
    DestroyImmediate(&sceneCoin);
    EXPECT_EQ(PoolModule::Get("Gem"), nullptr);
    EXPECT_TRUE(Logged("PoolModule: the prefab registered as Gem(Clone) is gone; register it again"));
    // A second object under a name already taken is refused while the first template lives, as
    // with OtherCoin; here the owner is gone, so the name is free.
    GameObject& newGem = Create("Gem");
    PoolModule::RegisterPrefab(&newGem);
    EXPECT_NE(PoolModule::Get("Gem"), nullptr) << "a gone template gives its name up";
}

TEST_F(PoolModuleTest, TracesNameEachStep) {
    // Switched on after the fixture has registered Coin, so the list below starts with the first
    // Get.
    PoolModule::isDebug = true;
    GameObject* copy = PoolModule::Get("Coin");
    PoolModule::Pool(copy);
    PoolModule::Pool(PoolModule::Get("Coin(Clone)"));
    PoolModule::Clear(true);
    auto trace = [](const std::string& m) {
        return "<color=#000000>PoolModule: " + m + "</color>";
    };
    std::vector<std::string> expected;
    // The first Pool creates the queue (AddFirstKey) and the second finds it still there though
    // Get had emptied it (AddToExistingPool). Only the first Get instantiates; the second takes
    // the queued copy and so has no InstantiateNew line.
    for (const char* m : {"Get Coin, False",
                          "IsPrefabRegistryContainsGameObject Coin(Clone)",
                          "MakeSurePoolIsInitialized",
                          "IsFirstOccuranceInPool Coin(Clone)",
                          "InstantiateNew Coin(Clone)",
                          "Pool Coin(Clone)",
                          "IsPrefabRegistryContainsGameObject Coin(Clone)",
                          "MakeSurePoolIsInitialized",
                          "IsFirstOccuranceInPool Coin(Clone)",
                          "AddFirstKey Coin(Clone)",
                          "Get Coin(Clone), True",
                          "IsPrefabRegistryContainsGameObject Coin(Clone)",
                          "MakeSurePoolIsInitialized",
                          "IsFirstOccuranceInPool Coin(Clone)",
                          "Pool Coin(Clone)",
                          "IsPrefabRegistryContainsGameObject Coin(Clone)",
                          "MakeSurePoolIsInitialized",
                          "IsFirstOccuranceInPool Coin(Clone)",
                          "AddToExistingPool Coin(Clone)",
                          "Clear True"})
        expected.push_back(trace(m));
    EXPECT_EQ(InfoTexts(), expected);
}

TEST_F(PoolModuleTest, ARecycledCopyStartsAtRestInTheBodiesPoseAtItsCreation) {
    LoadScene(R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0],
                               "components": [{"component": "BoxCollider", "size": [20, 1, 20]}]}]})");
    // The body sits on the child Lid, so the pose to restore is a local one: offset (0.5, 0.5, 0)
    // with a tilt of 10 degrees. RigidbodyReuse names that child in its list.
    GameObject& crate = LoadTemplate(R"({"name": "Crate", "position": [0, 3, 0], "children": [
        {"name": "Lid", "position": [0.5, 0.5, 0], "rotation": [0, 0, 10],
         "components": [{"component": "Rigidbody"}, {"component": "BoxCollider", "size": [1, 0.2, 1]}]}],
        "components": [{"component": "RigidbodyReuse", "rigidbodies": ["Lid"]}]})",
                                     "Crate.json");
    PoolModule::RegisterPrefab(&crate);
    GameObject* copy = PoolModule::Get("Crate");
    Transform& lid = *copy->transform().Find("Lid");
    const Vector3 startPos = lid.LocalPosition();
    const Quaternion startRot = lid.LocalRotation();
    auto* body = lid.gameObject().GetComponent<Rigidbody>();
    RunSeconds(0.5f);
    // These two checks make sure that the body has moved and has speed; otherwise the comparisons
    // after reuse would hold without any reset.
    ASSERT_LT(lid.Position().y, 3.0f) << "fell";
    ASSERT_GT(Vec3::Magnitude(body->Velocity()), 0.5f);

    PoolModule::Pool(copy);
    ASSERT_EQ(PoolModule::Get("Crate"), copy);
    EXPECT_EQ(lid.LocalPosition(), startPos);
    EXPECT_EQ(lid.LocalRotation(), startRot);
    // Read before another frame runs, because gravity gives the body speed again at the next step.
    EXPECT_EQ(body->Velocity(), Vector3(0));
    EXPECT_EQ(body->AngularVelocity(), Vector3(0));
    RunFrames(1);
    // The crate at 3 plus the lid's offset of 0.5 gives 3.5; the tolerance leaves room for one
    // frame of falling.
    EXPECT_NEAR(lid.Position().y, 3.5f, 0.05f) << "falls again from the start, not from where it was";
}

} // namespace
} // namespace ec::test
