#pragma once
// EnemyCreator: builds an arena enemy at the creator's pose: an object with an EnemyBase, its model
// (a copy of modelToAttach, else a cube), collider, body, state machine, clips and statistics.

#include "prototypes/arena/EnemyData.h"
#include "prototypes/arena/FighterCreator.h"

namespace ec {

class EnemyBase;

class EnemyCreator : public FighterCreator {
    EC_COMPONENT(EnemyCreator, FighterCreator)

    Ref<GameObject> linkToEnemy; // the last enemy built
    Ref<EnemyBase> enemyScript;  // its EnemyBase
    EnemyData enemyData;

    EnemyCreator() { nameOfObject = "Enemy"; }

    template <class V>
    void Reflect(V& v) {
        v.Field("linkToEnemy", linkToEnemy);
        v.Field("enemyScript", enemyScript);
        v.Field("enemyData", enemyData);
        v.Method("Create", &EnemyCreator::Create);
        v.Method("TestAnimationPlay", &EnemyCreator::TestAnimationPlay);
    }

    // Removes the previous enemy and builds a new one; returns it.
    EnemyBase& Create();
    void TestAnimationPlay();
};

} // namespace ec
