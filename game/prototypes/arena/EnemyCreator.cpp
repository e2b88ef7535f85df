/*
 * Assembles an enemy from the parts the FighterCreator helpers return, and remembers its root so
 * that the next Create can destroy it first.
 */
#include "prototypes/arena/EnemyCreator.h"

#include "prototypes/arena/EnemyBase.h"

namespace ec {

EnemyBase& EnemyCreator::Create() {
    if (linkToEnemy)
        Destroy(*linkToEnemy);
    GameObject& root = MakeRoot();
    auto& enemy = root.AddComponent<EnemyBase>();
    GameObject& body = AttachModel(root.transform());
    BoxCollider* box = AddBoxCollider(root, body);
    Animator* anim = AddAnimator(body);
    Fill(enemy, body, anim, box, AddRigidbody(root));
    // Copied, so damage to this enemy leaves enemyData unchanged for the next one.
    enemy.stat = enemyData;
    linkToEnemy = &root;
    enemyScript = &enemy;
    Finish(root);
    return enemy;
}

void EnemyCreator::TestAnimationPlay() {
    if (enemyScript)
        enemyScript->PlayAnimation(testAnimationToPlayId, testAnimationCrossfade);
}

} // namespace ec
