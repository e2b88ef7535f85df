#pragma once
// EnemyBase: an arena enemy. It walks or runs towards the first-person player (moving its transform, or
// pushing its rigid body), turns to face the player, attacks with its clips and dies at zero hit points,
// switching its collider off. Its body keeps no velocity of its own from one frame to the next, so only
// these operations move it. Every enemy created is listed, in creation order, in `enemies`.

#include "prototypes/arena/ArenaFighter.h"
#include "prototypes/arena/EnemyData.h"
#include "toolkit/EngineLocal.h"

namespace ec {

class EnemyBase;
class FirstPersonPlayer;
using EnemyFighter = ArenaFighter<EnemyBase, EnemyData, FirstPersonPlayer>;

class EnemyBase : public EnemyFighter {
    EC_COMPONENT(EnemyBase, EnemyFighter)

    static inline EngineLocal<std::vector<Ref<EnemyBase>>> enemies;

    template <class V>
    void Reflect(V& v) {
        v.Method("LookAtPlayer", &EnemyBase::LookAtPlayer);
        v.Method("TransformToPlayer", &EnemyBase::TransformToPlayer);
        v.Method("ForceToPlayer", &EnemyBase::ForceToPlayer);
        v.Method("SetAttackAnimation", &EnemyBase::SetAttackAnimation);
        v.Method("ResetBool", &EnemyBase::ResetBool);
    }

    void LookAtPlayer();
    void TransformToPlayer(bool isRun);
    void TransformTo(Vector3 target, bool isRun);
    void TransformAt(float speed, Vector3 direction, bool isRun);
    void ForceToPlayer(bool isRun);
    void ForceTo(Vector3 target, bool isRun);
    void ForceAt(float speed, Vector3 direction, bool isRun);

    // Also clears isCanMove.
    void ResetBool() override;

    // The horizontal unit vector from the enemy to target (zero when target is straight above or below).
    Vector3 DirectionTo(Vector3 target) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDied() override;

private:
    float Speed(bool isRun) const { return isRun ? stat.runSpeed : stat.walkSpeed; }
    // The living player the enemy may move towards, or null.
    FirstPersonPlayer* ReachablePlayer() const;
    void PlayMoveClip(bool isRun);
};

} // namespace ec
