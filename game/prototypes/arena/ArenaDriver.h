#pragma once
// ArenaDriver: the arena scene's set-up and controls. It has the environment creator build the room and the
// creators build the player and the enemies, then lets a person play: W/A/S/D or the arrow keys move
// (Shift runs), Q/E turn, moving the mouse with its right button held looks around, and a left click or
// Space attacks the nearest enemy in front within reach. The enemies walk towards the player (running
// from afar), face it and now and then attack when close. With `autoplay` (or the game's --autoplay) the
// player turns to the nearest enemy and attacks by itself. The arena has no waves and no end but death.

#include "Engine.h"
#include "Text.h"
#include "prototypes/arena/EnemyCreator.h"
#include "prototypes/arena/EnvironmentCreator.h"
#include "prototypes/arena/FirstPersonPlayerCreator.h"

#include <vector>

namespace ec {

class EnemyBase;
class FirstPersonPlayer;

class ArenaDriver : public Behaviour {
    EC_COMPONENT(ArenaDriver, Behaviour)

    Ref<EnvironmentCreator> environment;
    Ref<FirstPersonPlayerCreator> playerCreator;
    std::vector<Ref<EnemyCreator>> enemyCreators;
    float attackReach = 2.2f;       // world units between player and enemy
    float attackHalfAngle = 45;     // degrees either side of the view
    float runDistance = 5;          // enemies farther than this run
    float enemyAttackChance = 1.5f; // attacks per second an idle enemy in reach starts, on average
    float turnSpeed = 120;          // degrees per second for Q/E and the arrow keys
    float lookSensitivity = 0.2f;   // degrees per pixel of mouse movement
    bool autoplay = false;
    Ref<Text> statusText; // hit points of the player and the enemies left, when set

    template <class V>
    void Reflect(V& v) {
        v.Field("environment", environment);
        v.Field("playerCreator", playerCreator);
        v.Field("enemyCreators", enemyCreators);
        v.Field("attackReach", attackReach);
        v.Field("attackHalfAngle", attackHalfAngle);
        v.Field("runDistance", runDistance);
        v.Field("enemyAttackChance", enemyAttackChance);
        v.Field("turnSpeed", turnSpeed);
        v.Field("lookSensitivity", lookSensitivity);
        v.Field("autoplay", autoplay);
        v.Field("statusText", statusText);
    }

    // The living enemy nearest to the player within reach and in front of its view, or null.
    EnemyBase* EnemyInFront(const FirstPersonPlayer& player) const;

protected:
    void Start() override;
    void Update() override;

private:
    float pitch = 0;

    void Control(FirstPersonPlayer& player);
    void AutoControl(FirstPersonPlayer& player);
    void Attack(FirstPersonPlayer& player);
    void DriveEnemies(FirstPersonPlayer& player);
    // The horizontal direction away from the living enemies crowding this one; zero when it has room.
    Vector3 AwayFromOthers(const EnemyBase& enemy) const;
    void ShowStatus(const FirstPersonPlayer& player);
    // Keeps the player inside the room's walls.
    void KeepInside(Transform& body) const;
};

} // namespace ec
