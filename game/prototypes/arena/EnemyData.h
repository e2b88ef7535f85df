#pragma once
// EnemyData: an arena enemy's statistics and state marks, held inside EnemyBase.

namespace ec {

struct EnemyData {
    float damage = 10;
    float attackDelay = 0.5f; // seconds from the start of an attack to the blow
    float maxHp = 100;
    float currentHp = 100;
    float runSpeed = 3;  // world units per second
    float walkSpeed = 1; // world units per second
    bool isCanMove = true;
    bool isAlive = true;
    bool isAttacking = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("damage", damage);
        v.Field("attackDelay", attackDelay);
        v.Field("maxHp", maxHp);
        v.Field("currentHp", currentHp);
        v.Field("runSpeed", runSpeed);
        v.Field("walkSpeed", walkSpeed);
        v.Field("isCanMove", isCanMove);
        v.Field("isAlive", isAlive);
        v.Field("isAttacking", isAttacking);
    }
};

} // namespace ec
