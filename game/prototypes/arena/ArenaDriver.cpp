/*
 * Builds the arena once in Start and then runs the fight frame by frame: the player acts first,
 * the enemies next, and the status line is written last. The fighters are looked up through
 * FirstPersonPlayer::Instance and the shared EnemyBase::enemies list, not kept here. Manual and
 * automatic play both end in Attack, which takes its target from EnemyInFront. A blow started here
 * lands later, after the attacker's attackDelay, so hit points do not change in the frame of the
 * click.
 */
#include "prototypes/arena/ArenaDriver.h"

#include "Input.h"
#include "Random.h"
#include "flow/AutoPlayer.h"
#include "prototypes/arena/EnemyBase.h"
#include "prototypes/arena/EnemyCreator.h"
#include "prototypes/arena/EnvironmentCreator.h"
#include "prototypes/arena/FirstPersonPlayer.h"
#include "prototypes/arena/FirstPersonPlayerCreator.h"

#include <fmt/format.h>

namespace ec {

namespace {
constexpr float kMaxPitch = 60;
constexpr float kWallMargin = 0.6f;
// Enemies closer to one another than this step apart before anything else.
constexpr float kPersonalSpace = 1.1f;

// Returns 1, -1 or 0. The two keys of a direction are joined before the cast, so holding both
// counts once, and opposite directions cancel to 0.
float Axis(KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) {
    return static_cast<float>(Input::GetKey(plus) || Input::GetKey(plusAlt)) -
           static_cast<float>(Input::GetKey(minus) || Input::GetKey(minusAlt));
}
} // namespace

void ArenaDriver::Start() {
    // --autoplay installs the game's built-in player; in the arena it means "fight by yourself".
    autoplay = autoplay || FindObjectOfType<AutoPlayer>() != nullptr;
    if (environment)
        environment->GenerateRoom();
    if (playerCreator)
        playerCreator->Create();
    for (auto& creator : enemyCreators)
        if (creator)
            creator->Create();
}

void ArenaDriver::Update() {
    FirstPersonPlayer* player = FirstPersonPlayer::Instance->Get();
    if (!player)
        return;
    if (player->stat.isAlive) {
        if (autoplay)
            AutoControl(*player);
        else
            Control(*player);
    }
    // Also runs after the player's death, because this is what puts the enemies back to their idle
    // clip.
    DriveEnemies(*player);
    ShowStatus(*player);
}

EnemyBase* ArenaDriver::EnemyInFront(const FirstPersonPlayer& player) const {
    const Transform& view = player.cameraYTr ? *player.cameraYTr : player.transform();
    Vector3 forward = view.Forward();
    forward.y = 0;
    forward = Vec3::Normalized(forward);
    // Comparing cosines avoids an arc cosine for each enemy. The default 45 degrees gives about
    // 0.707, and a larger dot product means a smaller angle.
    const float minCos = std::cos(attackHalfAngle * Mathf::Deg2Rad);
    EnemyBase* best = nullptr;
    float bestDistance = attackReach;
    for (auto& ref : *EnemyBase::enemies) {
        EnemyBase* enemy = ref.Get();
        if (!enemy || !enemy->stat.isAlive)
            continue;
        Vector3 to = enemy->transform().Position() - player.transform().Position();
        to.y = 0;
        const float distance = Vec3::Magnitude(to);
        // bestDistance starts at attackReach, so one comparison rejects both enemies out of reach
        // and those farther than the best so far. An enemy at practically the same spot skips the
        // angle test, since `to` could not be divided by its length.
        if (distance > bestDistance || (distance > 1e-4f && glm::dot(to / distance, forward) < minCos))
            continue;
        best = enemy;
        bestDistance = distance;
    }
    return best;
}

// With nobody in front the swing still plays but deals no damage. During an attack both calls
// return at once, so repeated clicks do not queue blows.
void ArenaDriver::Attack(FirstPersonPlayer& player) {
    if (EnemyBase* target = EnemyInFront(player))
        player.HitWithAnimation(target, 0);
    else
        player.SetAttackAnimation(0);
}

void ArenaDriver::Control(FirstPersonPlayer& player) {
    const float dt = Time::deltaTime();
    Transform& yaw = player.cameraYTr ? *player.cameraYTr : player.transform();
    // A rate times the frame time: at 120 degrees per second a frame of 0.02 s turns 2.4 degrees.
    // The mouse delta below is already a movement per frame and so is not scaled by dt.
    float turn = Axis(KeyCode::E, KeyCode::RightArrow, KeyCode::Q, KeyCode::LeftArrow) * turnSpeed * dt;
    if (Input::GetMouseButton(1)) {
        const Vector2 delta = Input::mouseDelta();
        turn += delta.x * lookSensitivity;
        pitch = Mathf::Clamp(pitch - delta.y * lookSensitivity, -kMaxPitch, kMaxPitch);
        if (player.cameraXTr)
            player.cameraXTr->SetLocalEulerAngles({pitch, 0, 0});
    }
    // Turned before the movement is worked out, so this frame's step already follows the new view.
    yaw.SetLocalRotation(Quat::AngleAxis(turn, Vec3::up) * yaw.LocalRotation());

    const float forward = Axis(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
    // D and A fill both key slots because the left and right arrows are taken by turning.
    const float strafe = Axis(KeyCode::D, KeyCode::D, KeyCode::A, KeyCode::A);
    const bool run = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    Vector3 move = yaw.Forward() * forward + yaw.Right() * strafe;
    move.y = 0;
    if (Vec3::Magnitude(move) > 1e-4f) {
        Transform& body = player.transform();
        const float speed = run ? player.stat.runSpeed : player.stat.walkSpeed;
        // Normalizing keeps a diagonal step as long as a straight one: W with D gives a length of
        // about 1.41 before it.
        body.SetPosition(body.Position() + Vec3::Normalized(move) * speed * dt);
        KeepInside(body);
    }
    if (Input::GetMouseButtonDown(0) || Input::GetKeyDown(KeyCode::Space))
        Attack(player);
}

// The player turns on the spot and does not walk, so it relies on the enemies coming to it. The
// nearest enemy only sets the turning direction; the blow goes to whatever EnemyInFront finds,
// which may be another enemy passing through the view.
void ArenaDriver::AutoControl(FirstPersonPlayer& player) {
    EnemyBase* nearest = nullptr;
    float nearestDistance = Mathf::Infinity;
    for (auto& ref : *EnemyBase::enemies) {
        EnemyBase* enemy = ref.Get();
        if (!enemy || !enemy->stat.isAlive)
            continue;
        const float d = Vec3::Distance(enemy->transform().Position(), player.transform().Position());
        if (d < nearestDistance) {
            nearest = enemy;
            nearestDistance = d;
        }
    }
    if (!nearest)
        return;
    Transform& yaw = player.cameraYTr ? *player.cameraYTr : player.transform();
    Vector3 to = nearest->transform().Position() - player.transform().Position();
    to.y = 0;
    if (Vec3::Magnitude(to) > 1e-4f)
        yaw.SetRotation(Quat::RotateTowards(yaw.Rotation(), Quat::LookRotation(to, Vec3::up),
                                            turnSpeed * Time::deltaTime()));
    if (!player.stat.isAttacking && EnemyInFront(player))
        Attack(player);
}

void ArenaDriver::DriveEnemies(FirstPersonPlayer& player) {
    const float dt = Time::deltaTime();
    for (auto& ref : *EnemyBase::enemies) {
        EnemyBase* enemy = ref.Get();
        if (!enemy || !enemy->stat.isAlive)
            continue;
        // An enemy in mid-attack stands still and only turns. Once the player is dead, the others
        // settle into idle.
        if (enemy->stat.isAttacking || !player.stat.isAlive) {
            if (!enemy->stat.isAttacking)
                enemy->PlayAnimationIfNot(enemy->idleClip, 0.2f);
            enemy->LookAtPlayer();
            continue;
        }
        const float distance = Vec3::Distance(enemy->transform().Position(), player.transform().Position());
        const Vector3 apart = AwayFromOthers(*enemy);
        // Making room comes before approaching. Enemies otherwise stop at 0.8 of the reach, 1.76
        // units by default, which is well inside the 2.2 at which they may attack.
        if (apart != Vec3::zero)
            enemy->TransformAt(enemy->stat.walkSpeed, apart, false);
        else if (distance > attackReach * 0.8f)
            enemy->TransformToPlayer(distance > runDistance);
        else
            enemy->PlayAnimationIfNot(enemy->idleClip, 0.2f);
        // Must follow the movement, since TransformAt turns the enemy along its step, which points
        // away from the player when it is backing off from a neighbour.
        enemy->LookAtPlayer();
        // Scaling by dt keeps the average rate independent of the frame rate: 1.5 per second at
        // 0.02 s per frame is a 3% chance each frame.
        if (distance <= attackReach && !enemy->animations.empty() && Random::value() < enemyAttackChance * dt)
            enemy->HitWithAnimation(&player, Random::Range(0, static_cast<int>(enemy->animations.size())));
    }
}

// Adds up one unit vector per neighbour, so a very close one weighs no more than one at the edge
// of the range. Neighbours on exactly opposite sides cancel to zero, and the enemy then carries on
// as if it had room.
Vector3 ArenaDriver::AwayFromOthers(const EnemyBase& enemy) const {
    Vector3 away = Vec3::zero;
    for (auto& ref : *EnemyBase::enemies) {
        const EnemyBase* other = ref.Get();
        if (!other || other == &enemy || !other->stat.isAlive)
            continue;
        Vector3 d = enemy.transform().Position() - other->transform().Position();
        d.y = 0;
        const float length = Vec3::Magnitude(d);
        if (length < kPersonalSpace)
            away += length > 1e-4f ? d / length : Vector3{1, 0, 0};
    }
    return Vec3::Magnitude(away) > 1e-4f ? Vec3::Normalized(away) : Vec3::zero;
}

void ArenaDriver::ShowStatus(const FirstPersonPlayer& player) {
    if (!statusText)
        return;
    int left = 0;
    for (auto& ref : *EnemyBase::enemies)
        left += ref && ref->stat.isAlive;
    // The cast drops the fraction, so a living player with 0.5 hit points is shown with 0.
    statusText->text = player.stat.isAlive ? fmt::format("HP {0}   enemies {1}",
                                                         static_cast<int>(player.stat.currentHp), left)
                                           : fmt::format("You died   enemies {0}", left);
}

// Centres on the built room when there is one, so moving the room moves the limits too. With
// wallOffset.y at 5 and the 0.6 margin, x stays within 4.4 of the centre; both offsets must exceed
// the margin. Height is left alone.
void ArenaDriver::KeepInside(Transform& body) const {
    if (!environment)
        return;
    const Vector3 centre =
        environment->roomInstance ? environment->roomInstance->transform().Position() : environment->spawnPos;
    // The room spans wallOffset.y either side along x and wallOffset.x along z.
    const float hx = environment->wallOffset.y - kWallMargin, hz = environment->wallOffset.x - kWallMargin;
    Vector3 p = body.Position();
    p.x = Mathf::Clamp(p.x, centre.x - hx, centre.x + hx);
    p.z = Mathf::Clamp(p.z, centre.z - hz, centre.z + hz);
    body.SetPosition(p);
}

} // namespace ec
