/*
 * Builds fighters and rooms with the arena's creators and checks how they fight, move, animate and
 * die, ending with a whole arena played automatically. An attack starts its clip at once and lands
 * its damage after a delay, so the tests call it and then let measured time pass on either side of
 * that delay. The expected hit points follow from the damage and delays set in the fixture's
 * helpers. The player instance, the list of enemies and the debug flag are static state that the
 * tests read or change, so leftovers from one fight can matter to the next.
 */
#include "MeshCollider.h"
#include "MeshRenderer.h"
#include "PrototypeTest.h"
#include "flow/AutoPlayer.h"
#include "flow/GameManager.h"
#include "prototypes/arena/ArenaDriver.h"
#include "prototypes/arena/EnemyBase.h"
#include "prototypes/arena/EnemyCreator.h"
#include "prototypes/arena/EnvironmentCreator.h"
#include "prototypes/arena/FirstPersonPlayer.h"
#include "prototypes/arena/FirstPersonPlayerCreator.h"

namespace ec::test {
namespace {

constexpr const char* kClips = "animation/prototypes/";

// Fighters built by the creators from the arena's own models and clips, in a scene with the deferred
// actions, the main data and the game manager.
class ArenaTest : public PrototypeTest {
protected:
    ArenaTest() {
        LoadSceneJson(
            {{"objects",
              {{{"name", "CoroutineActions"}, {"components", {{{"component", "CoroutineActions"}}}}},
               {{"name", "MainData"}, {"components", {{{"component", "MainData"}}}}},
               {{"name", "GameManager"}, {"components", {{{"component", "GameManager"}}}}},
               {{"name", "Main Camera"},
                {"tag", "MainCamera"},
                {"components", {{{"component", "Camera"}}}}}}}});
    }
    // The flag is static, and the tests that look for the game manager's log line turn it on;
    // without this reset it would stay on for the tests that follow.
    ~ArenaTest() override { GameManager::isDebug = false; }

    // Sets up a creator without building anything yet, so that the caller can fill in its own
    // fields before calling Create. The prefix picks both the clips and the controller: "Enemy"
    // takes the enemy's, anything else the first-person arms.
    template <class Creator>
    Creator& MakeCreator(const std::string& name, Vector3 position, const std::string& prefix,
                         const std::vector<std::string>& attacks) {
        GameObject& go = Create(name);
        go.transform().SetPosition(position);
        auto& creator = go.AddComponent<Creator>();
        auto clip = [&](const std::string& n) {
            return AssetStore::Get().Load<AnimationClip>(kClips + n + ".json");
        };
        creator.deathClip = clip(prefix + "Death");
        creator.walkClip = clip(prefix + "Walk");
        // Running uses the walk clip too, which is why the movement test expects "EnemyWalk" at
        // both speeds.
        creator.runClip = clip(prefix + "Walk");
        creator.idleClip = clip(prefix + "Idle");
        // The order given here is the index that HitWithAnimation and PlayAnimation take: for the
        // enemy, 0 is the punch and 1 the smash.
        for (const auto& a : attacks)
            creator.animations.push_back(clip(a));
        creator.animatorOnModel = AssetStore::Get().Load<AnimatorController>(
            kClips + std::string(prefix == "Enemy" ? "EnemyController" : "FirstPersonArmsController") +
            ".json");
        return creator;
    }

    // An enemy whose blow costs 30 hit points and lands 0.5 s after the attack starts. The tests'
    // waiting times and the expected 70 of 100 hit points rest on these two numbers.
    EnemyBase& MakeEnemy(Vector3 position = {0, 0, 2}) {
        auto& creator =
            MakeCreator<EnemyCreator>("EnemyCreator", position, "Enemy", {"EnemyPunch", "EnemySmash"});
        creator.modelToAttach = &AssetStore::Get().LoadTemplate("prototypes/arena/Brute.json");
        creator.enemyData.damage = 30;
        creator.enemyData.attackDelay = 0.5f;
        return creator.Create();
    }
    // The player's blow costs 40 and lands after 0.2 s, so one hit takes an enemy from 100 to 60.
    FirstPersonPlayer& MakePlayer() {
        auto& creator =
            MakeCreator<FirstPersonPlayerCreator>("PlayerCreator", {0, 0, 0}, "Player", {"PlayerPunch"});
        creator.isHasBoxCollider = false;
        creator.playerData.damage = 40;
        creator.playerData.attackDelay = 0.2f;
        return creator.Create();
    }
};

// Each case starts the same punch and lets one side die, or neither, just before it lands. The
// last case expects -1 because 101 damage on 100 hit points is not clamped at zero; a blow that
// still landed would give -31.
TEST_F(ArenaTest, ABlowLandsAfterTheAttackDelayOnlyWhenBothAreStillAlive) {
    struct Case {
        const char* what;
        bool attackerDies, targetDies;
        float expectedHp;
    } cases[] = {
        {"both alive", false, false, 70},
        {"the attacker dies first", true, false, 100},
        {"the target dies first", false, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyBase& enemy = MakeEnemy();
        FirstPersonPlayer& player = MakePlayer();
        enemy.HitWithAnimation(&player, 0);
        EXPECT_TRUE(enemy.stat.isAttacking);
        EXPECT_EQ(enemy.AnimationStrId(), "EnemyPunch");
        // The two waits stand on either side of the 0.5 s delay: 0.45 s is too early, and the 0.1
        // s that follow bring it to 0.55 s.
        RunSeconds(0.45f);
        EXPECT_EQ(player.stat.currentHp, 100) << "not before the delay";
        if (c.attackerDies)
            enemy.TakeDamage(1000);
        if (c.targetDies)
            player.TakeDamage(101);
        RunSeconds(0.1f);
        EXPECT_EQ(player.stat.currentHp, c.expectedHp);
        // Both fighters are removed and a frame is run, so that the next case starts with a new
        // pair at full hit points.
        Destroy(enemy.gameObject());
        Destroy(player.gameObject());
        RunFrames(1);
    }
}

TEST_F(ArenaTest, AnAttackIsRefusedWhileAttackingAndEndsInIdleAfterItsClip) {
    EnemyBase& enemy = MakeEnemy();
    FirstPersonPlayer& player = MakePlayer();
    enemy.HitWithAnimation(&player, 1);
    // This second attack comes while the smash is still playing and must change neither the clip
    // nor the damage. Had both blows landed, the player would be at 40 instead of 70.
    enemy.HitWithAnimation(&player, 0);
    EXPECT_EQ(enemy.AnimationStrId(), "EnemySmash");
    RunSeconds(0.6f);
    EXPECT_EQ(player.stat.currentHp, 70) << "one blow";
    RunSeconds(0.5f); // the smash lasts 1 s
    EXPECT_FALSE(enemy.stat.isAttacking);
    EXPECT_EQ(enemy.AnimationStrId(), "EnemyIdle");
    EXPECT_EQ(enemy.AnimationId(), -1) << "idle is not one of the attacks";
    // A blow on a target that is gone does nothing.
    player.HitWithAnimation(&enemy, 0);
    // The player's blow is due 0.2 s after the attack began, so the target is destroyed while the
    // blow is pending, and the 0.3 s below run past the moment it falls due.
    Destroy(enemy.gameObject());
    RunSeconds(0.3f);
    ExpectNoErrors();
}

TEST_F(ArenaTest, AtZeroHitPointsAFighterDiesOnceAndThePlayerTellsTheGameManager) {
    GameManager::isDebug = true;
    EnemyBase& enemy = MakeEnemy();
    FirstPersonPlayer& player = MakePlayer();
    // Death is expected to disable this collider, so the test needs one to be there first.
    ASSERT_TRUE(enemy.bc);
    player.HitWithAnimation(&enemy, 0);
    RunSeconds(0.25f);
    EXPECT_EQ(enemy.stat.currentHp, 60);
    EXPECT_TRUE(enemy.stat.isAlive);
    // The earlier blow left exactly 60, so this checks that reaching zero is already death, not
    // only going below it.
    enemy.TakeDamage(60);
    EXPECT_FALSE(enemy.stat.isAlive);
    EXPECT_FALSE(enemy.stat.isCanMove);
    EXPECT_FALSE(enemy.stat.isAttacking);
    EXPECT_FALSE(enemy.bc->IsEnabled());
    EXPECT_EQ(enemy.AnimationStrId(), "EnemyDeath");
    EXPECT_EQ(enemy.PlayAnimation(0, 0), 0) << "the dead play nothing";
    const Vector3 at = enemy.transform().Position();
    // A living enemy would be moved by this call; the position is compared exactly because a dead
    // one must not move at all.
    enemy.TransformAt(5, {1, 0, 0}, true);
    EXPECT_EQ(enemy.transform().Position(), at);

    EXPECT_FALSE(Logged("<color=#000000>GameManager: OnEvent_PlayerDied</color>"));
    // 99 of 100 leaves one hit point, the last value at which the player is still alive; the next
    // single point kills.
    player.TakeDamage(99);
    EXPECT_TRUE(player.stat.isAlive);
    player.TakeDamage(1);
    EXPECT_FALSE(player.stat.isAlive);
    EXPECT_EQ(player.AnimationStrId(), "PlayerDeath");
    player.TakeDamage(10);
    EXPECT_EQ(player.stat.currentHp, 0) << "no more damage once dead";
    // The third call to TakeDamage came after death, so a count of one shows that the event is
    // raised on dying and not on each hit.
    EXPECT_EQ(CountLogged("<color=#000000>GameManager: OnEvent_PlayerDied</color>"), 1u);
}

// PlayAnimation returns a time in seconds when it starts a clip and 0 when it does not.
// AnimationId is the clip's index in the attack list, or -1 when the current clip is not in it.
TEST_F(ArenaTest, PlayingAClipByIndexOrByClip) {
    EnemyBase& enemy = MakeEnemy();
    // The list holds two clips, so 0 and 1 are valid. An index beyond either end is refused with 0
    // and leaves the current animation alone.
    EXPECT_EQ(enemy.PlayAnimation(2, 0), 0) << "no third clip";
    EXPECT_EQ(enemy.PlayAnimation(-1, 0), 0);
    EXPECT_EQ(enemy.AnimationId(), -1);
    EXPECT_FLOAT_EQ(enemy.PlayAnimation(1, 0), 1.0f);
    EXPECT_TRUE(enemy.animator->GetCurrentAnimatorStateInfo(0).IsName("EnemySmash"));
    EXPECT_EQ(enemy.PlayAnimationIfNot(1, 0), 0) << "already playing";
    // The second argument is the cross-fade time. With 0.3 the animator is still blending when it
    // is asked below, whereas the calls above pass 0.
    EXPECT_FLOAT_EQ(enemy.PlayAnimation(enemy.walkClip, 0.3f), 0.8f);
    EXPECT_EQ(enemy.AnimationId(), -1) << "not in the list";
    EXPECT_EQ(enemy.AnimationStrId(), "EnemyWalk");
    EXPECT_TRUE(enemy.animator->IsInTransition(0)) << "cross-fading";
    // The walk counts as playing although its cross-fade has not finished, so asking for it again
    // does not restart it.
    EXPECT_EQ(enemy.PlayAnimationIfNot(enemy.walkClip, 0), 0);
}

TEST_F(ArenaTest, EnemiesWalkOrRunTowardsTheLivingPlayerAndFaceIt) {
    FirstPersonPlayer& player = MakePlayer();
    EnemyBase& enemy = MakeEnemy({0, 0, 10});
    // The two speeds differ so that the distance covered tells walking from running.
    enemy.stat.walkSpeed = 1;
    enemy.stat.runSpeed = 3;
    // One frame has to pass first, because TransformToPlayer is then called directly and moves by
    // that frame's time: 1 / 60 units walking and 3 / 60 running.
    RunFrames(1);
    for (bool run : {false, true}) {
        const Vector3 from = enemy.transform().Position();
        enemy.TransformToPlayer(run);
        EXPECT_NEAR(from.z - enemy.transform().Position().z, (run ? 3.0f : 1.0f) / 60, 1e-4);
        EXPECT_EQ(enemy.AnimationStrId(), "EnemyWalk");
        EXPECT_NEAR(enemy.transform().Forward().z, -1, 1e-4) << "faces the player";
    }
    // The enemy stands 3 above the player and 5 to the side. If it tilted down to look, its
    // forward x would be about -0.86; -1 shows that the height is ignored.
    enemy.transform().SetPosition({5, 3, 0});
    enemy.LookAtPlayer();
    EXPECT_NEAR(enemy.transform().Forward().x, -1, 1e-4) << "horizontally";
    player.TakeDamage(1000);
    const Vector3 at = enemy.transform().Position();
    enemy.TransformToPlayer(true);
    EXPECT_EQ(enemy.transform().Position(), at) << "a dead player draws nobody";
}

// (name, local scale, local position, rotation in degrees, collider size) of every part, with h = 1.5 and
// (ox, oy) = (4, 2).
struct PartSpec {
    Vector3 scale, position, rotation, collider;
};

// Children are matched to the table by index, so the order of the rows has to be the order in
// which the creator builds the parts.
void ExpectParts(GameObject& root, const std::string& partName, const std::vector<PartSpec>& specs) {
    Transform& t = root.transform();
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_EQ(t.ChildCount(), static_cast<int>(specs.size()));
    for (size_t i = 0; i < specs.size(); ++i) {
        SCOPED_TRACE("part " + std::to_string(i + 1));
        GameObject& part = t.GetChild(static_cast<int>(i)).gameObject();
        const PartSpec& s = specs[i];
        EXPECT_EQ(part.name, partName);
        EXPECT_EQ(part.Layer(), 5);
        EXPECT_EQ(part.transform().LocalScale(), s.scale);
        EXPECT_EQ(part.transform().LocalPosition(), s.position);
        // Rotations are compared by the angle between them, since the same rotation can be written
        // with different Euler angles or with the opposite quaternion sign.
        EXPECT_LT(Quat::Angle(part.transform().LocalRotation(), Quat::Euler(s.rotation)), 0.01f);
        auto* box = part.GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        // With a height of 1 and its centre at -0.5, the box lies wholly behind the visible
        // surface, so its top is level with what the player sees.
        EXPECT_EQ(box->center, Vector3(0, -0.5f, 0));
        EXPECT_NEAR(Vec3::Distance(box->size, s.collider), 0, 1e-5);
        EXPECT_EQ(part.GetComponent<MeshCollider>(), nullptr);
        EXPECT_NE(part.GetComponent<MeshRenderer>()->sharedMaterial, nullptr);
    }
}

TEST_F(ArenaTest, TheEnvironmentCreatorBuildsTheFloorWallsAndRoomOfItsTable) {
    auto& env = Create("Environment").AddComponent<EnvironmentCreator>();
    env.wallHeight = 1.5f;
    env.wallOffset = {4, 2};
    env.FloorSize = {3, 2};
    env.layerID = 5;
    env.spawnPos = {1, 0, 2};
    env.material = AssetStore::Get().Load<Material>("materials/Track.json");
    const float h = 1.5f, ox = 4, oy = 2;
    // A part is 10 units wide before scaling, so h / 5 = 0.3 makes a wall 3 high, which is 2h. The
    // longer colliders close the corners: (10 / 2 + 10) * 2 / 5 = 6, one unit more at each end
    // than the wall's 4, which covers the thickness of its neighbours.
    const std::vector<PartSpec> walls = {
        {{h / 5, 1, oy / 5}, {0, h, ox}, {180, 270, 90}, {10, 1, 10 / oy + 10}},
        {{ox / 5, 1, h / 5}, {oy, h, 0}, {90, 0, 90}, {10, 1, 10}},
        {{h / 5, 1, oy / 5}, {0, h, -ox}, {180, 90, 90}, {10, 1, 10 / oy + 10}},
        {{ox / 5, 1, h / 5}, {-oy, h, 0}, {90, 0, 270}, {10, 1, 10}},
    };
    // The room is the same four walls followed by a floor and a ceiling, the ceiling turned over
    // and placed at 2h = 3. Their colliders also reach one unit past each edge: (10 / 4 + 10) * 4
    // / 5 = 10 against a length of 8.
    std::vector<PartSpec> room = walls;
    room.push_back({{ox / 5, 1, oy / 5}, {0, 0, 0}, {0, 90, 0}, {10 / ox + 10, 1, 10 / oy + 10}});
    room.push_back({{ox / 5, 1, oy / 5}, {0, 2 * h, 0}, {180, 90, 0}, {10 / ox + 10, 1, 10 / oy + 10}});

    env.GenerateFloor();
    GameObject& floor = *env.planeInstance;
    EXPECT_EQ(floor.name, "Floor");
    EXPECT_EQ(floor.transform().Position(), env.spawnPos);
    EXPECT_EQ(floor.transform().LocalScale(), Vector3(3, 1, 2));
    EXPECT_EQ(floor.GetComponent<BoxCollider>()->size, Vector3(11, 1, 11));
    EXPECT_EQ(floor.Layer(), 5);

    GameObject& spawn = Create("Spawn");
    spawn.transform().SetPosition({-3, 1, 0});
    // Until now the position came from spawnPos. Once a transform is set it takes precedence, and
    // the walls appear at (-3, 1, 0) instead of (1, 0, 2).
    env.spawnPosTr = &spawn.transform();
    env.GenerateWalls();
    EXPECT_EQ(env.wallsInstance->name, "Walls");
    EXPECT_EQ(env.wallsInstance->transform().Position(), Vector3(-3, 1, 0));
    ExpectParts(*env.wallsInstance, "InternalWalls", walls);
    env.GenerateRoom();
    EXPECT_EQ(env.roomInstance->name, "Room");
    ExpectParts(*env.roomInstance, "InternalRoom", room);
}

TEST_F(ArenaTest, EachBuildReplacesThePreviousOneUnlessANewOneIsAskedFor) {
    auto& env = Create("Environment").AddComponent<EnvironmentCreator>();
    // Counts the active scene's root objects with this name; children are not searched.
    auto count = [](const char* name) {
        int n = 0;
        for (const auto& go : Engine::Current().ActiveScene().Roots())
            n += go->name == name;
        return n;
    };
    env.GenerateFloor();
    env.GenerateFloor();
    // The replaced floor is counted after a frame has run, so that its removal has taken effect.
    RunFrames(1);
    EXPECT_EQ(count("Floor"), 1);
    // With this flag the next build leaves the earlier floor in place, which makes two.
    env.isGenerateNewFloor = true;
    env.GenerateFloor();
    RunFrames(1);
    EXPECT_EQ(count("Floor"), 2);

    MakeEnemy();
    auto& creator = Find<EnemyCreator>("EnemyCreator");
    // MakeEnemy has already called Create once, so this second call replaces that enemy.
    creator.Create();
    RunFrames(1);
    EXPECT_EQ(count("Enemy"), 1);
    // A destroyed enemy keeps its entry, so the size is not the number of enemies that exist. Code
    // that walks the list has to test an entry before using it if enemies may have been destroyed.
    EXPECT_EQ(EnemyBase::enemies->size(), 2u) << "every enemy created is listed";
    EXPECT_FALSE(EnemyBase::enemies->front()) << "the first one is gone";
}

TEST_F(ArenaTest, TheCreatorsAssembleTheirFighters) {
    EnemyBase& enemy = MakeEnemy({2, 0, 3});
    GameObject& root = enemy.gameObject();
    EXPECT_EQ(root.transform().Position(), Vector3(2, 0, 3));
    ASSERT_TRUE(enemy.model);
    EXPECT_EQ(enemy.model->name, "Brute(Clone)");
    EXPECT_EQ(enemy.model->transform().Parent(), &root.transform());
    EXPECT_EQ(enemy.animator.Get(), enemy.model->GetComponent<Animator>());
    EXPECT_EQ(enemy.rb.Get(), root.GetComponent<Rigidbody>());
    EXPECT_TRUE(enemy.rb->IsKinematic());
    EXPECT_EQ(enemy.stat.damage, 30);
    // The brute stands from its feet (y 0) to the top of its head (y 1.975), 1.12 wide with its arms.
    EXPECT_NEAR(enemy.bc->center.y, 0.9875f, 1e-3);
    // The box starts at the feet, so its centre is at half its height: 1.975 / 2 = 0.9875.
    EXPECT_NEAR(enemy.bc->size.y, 1.975f, 1e-3);
    EXPECT_NEAR(enemy.bc->size.x, 1.12f, 1e-3);

    // The scene's tagged camera is fetched before the player exists, so that the checks below
    // follow that same camera into the player's rig.
    Camera& main = *Camera::main();
    FirstPersonPlayer& player = MakePlayer();
    EXPECT_EQ(FirstPersonPlayer::Instance->Get(), &player);
    GameObject& rig = player.gameObject();
    ASSERT_NE(rig.transform().Find("CameraY/CameraX/CameraHolderTr/PlayerCamera"), nullptr);
    EXPECT_EQ(player.cameraYTr->LocalPosition().y, 1.6f);
    EXPECT_EQ(player.model->transform().Parent()->gameObject().name, "ModelAnchor");
    EXPECT_FALSE(player.currentCamera->IsEnabled()) << "the main camera takes its place";
    EXPECT_EQ(main.transform().Parent(), rig.transform().Find("CameraY/CameraX/CameraHolderTr"));
    // A zero offset from the holder puts the main camera exactly where the player's own camera rig
    // expects the view to be.
    EXPECT_EQ(main.transform().LocalPosition(), Vec3::zero);
}

TEST_F(ArenaTest, TheAutoplayedArenaLandsBlowsKillsAndEndsWithThePlayersDeath) {
    GameManager::isDebug = true;
    engine->LoadSceneFileNow("scenes/Arena.json");
    // What --autoplay does: the game's built-in player, which the arena's driver takes as its cue.
    AutoPlayer::Install(1);
    // Twenty seconds of game time must be enough for the fight to finish, since everything below
    // looks at its outcome.
    RunSeconds(20);
    EXPECT_TRUE(Find<ArenaDriver>("Arena").autoplay);
    FirstPersonPlayer& player = *FirstPersonPlayer::Instance->Get();
    EXPECT_FALSE(player.stat.isAlive);
    int dead = 0;
    // Entries are used here without a test, so enemies killed in this scene have to remain as
    // objects; one that was destroyed would break this loop.
    for (auto& enemy : *EnemyBase::enemies) {
        dead += !enemy->stat.isAlive;
        EXPECT_LT(enemy->stat.currentHp, enemy->stat.maxHp) << enemy->gameObject().name << " was hit";
    }
    EXPECT_GE(dead, 1);
    EXPECT_EQ(CountLogged("<color=#000000>GameManager: OnEvent_PlayerDied</color>"), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with these words, whatever follows them.
    EXPECT_EQ(Find<Text>("StatusCanvas/Status").text.rfind("You died", 0), 0u);
    ExpectNoErrors();
}

} // namespace
} // namespace ec::test
