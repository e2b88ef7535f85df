#pragma once
// PlayerData: the first-person player's statistics and state marks, held inside FirstPersonPlayer.

namespace ec {

struct PlayerData {
    float damage = 25;
    float attackDelay = 0.3f; // seconds from the start of an attack to the blow
    float maxHp = 100;
    float currentHp = 100;
    float runSpeed = 6;  // world units per second
    float walkSpeed = 3; // world units per second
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
        v.Field("isAlive", isAlive);
        v.Field("isAttacking", isAttacking);
    }
};

} // namespace ec
