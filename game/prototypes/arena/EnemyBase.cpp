/*
 * Moves and turns one enemy when told to; it takes no decisions of its own. The ToPlayer methods
 * pass through ReachablePlayer and the To methods, which work out speed and direction, and end in
 * the At methods, which do the moving and choose the clip.
 */
#include "prototypes/arena/EnemyBase.h"

#include "prototypes/arena/FirstPersonPlayer.h"

namespace ec {

void EnemyBase::Awake() {
    // Nothing in this class takes the entry out again, so loops over the list must test both the
    // reference and isAlive.
    enemies->emplace_back(*this);
}

void EnemyBase::Update() {
    if (rb) {
        // Cleared each frame so that a push from a collision does not leave the enemy drifting or
        // spinning.
        rb->SetVelocity(Vec3::zero);
        rb->SetAngularVelocity(Vec3::zero);
    }
}

Vector3 EnemyBase::DirectionTo(Vector3 target) const {
    Vector3 d = target - transform().Position();
    d.y = 0;
    const float length = Vec3::Magnitude(d);
    return length > 1e-6f ? d / length : Vec3::zero;
}

FirstPersonPlayer* EnemyBase::ReachablePlayer() const {
    if (!stat.isAlive || !stat.isCanMove)
        return nullptr;
    FirstPersonPlayer* player = FirstPersonPlayer::Instance->Get();
    return player && player->stat.isAlive ? player : nullptr;
}

void EnemyBase::LookAtPlayer() {
    FirstPersonPlayer* player = FirstPersonPlayer::Instance->Get();
    if (!stat.isAlive || !player)
        return;
    const Vector3 d = DirectionTo(player->transform().Position());
    if (d != Vec3::zero)
        transform().SetRotation(Quat::LookRotation(d, Vec3::up));
}

void EnemyBase::PlayMoveClip(bool isRun) {
    // Called on every moving frame; the IfNot form lets the clip run on instead of restarting it
    // each time.
    PlayAnimationIfNot(isRun ? runClip : walkClip, 0);
}

void EnemyBase::TransformToPlayer(bool isRun) {
    if (FirstPersonPlayer* player = ReachablePlayer())
        TransformTo(player->transform().Position(), isRun);
}

void EnemyBase::TransformTo(Vector3 target, bool isRun) {
    TransformAt(Speed(isRun), DirectionTo(target), isRun);
}

// Expects a unit or zero direction: speed 3 over 0.02 s moves 0.06 units. It checks isAlive but
// not isCanMove, so an enemy barred from approaching can still be moved by a direct call.
void EnemyBase::TransformAt(float speed, Vector3 direction, bool isRun) {
    if (!stat.isAlive)
        return;
    Transform& body = transform();
    body.SetPosition(body.Position() + direction * speed * Time::deltaTime());
    if (direction != Vec3::zero)
        body.SetRotation(Quat::LookRotation(direction, Vec3::up));
    PlayMoveClip(isRun);
}

void EnemyBase::ForceToPlayer(bool isRun) {
    if (FirstPersonPlayer* player = ReachablePlayer())
        ForceTo(player->transform().Position(), isRun);
}

void EnemyBase::ForceTo(Vector3 target, bool isRun) {
    ForceAt(Speed(isRun), DirectionTo(target), isRun);
}

void EnemyBase::ForceAt(float speed, Vector3 direction, bool isRun) {
    if (!stat.isAlive)
        return;
    if (rb)
        rb->AddRelativeForce(direction * speed * Time::deltaTime(), ForceMode::Acceleration);
    PlayMoveClip(isRun);
}

void EnemyBase::ResetBool() {
    stat.isAttacking = false;
    stat.isCanMove = false;
}

// TakeDamage calls this after clearing isAlive; with the collider off, the body no longer blocks
// others.
void EnemyBase::OnDied() {
    stat.isCanMove = false;
    if (bc)
        bc->SetEnabled(false);
}

} // namespace ec
