/*
 * Plays the player figure's clips and manages what its hands hold. Two animators share the work:
 * `animator` plays the trade clip, `modelAnimator` the exchange and take clips. A missing animator
 * or clip makes a play call do nothing.
 */
#include "prototypes/merchants/Player.h"

#include "prototypes/merchants/Mercant.h"

namespace ec {

namespace {
void ClearChildren(const Ref<Transform>& holder) {
    if (!holder)
        return;
    // The forward walk relies on Destroy leaving the child list as it is during the loop; an
    // immediate removal would shift the next child into slot i and skip it.
    for (int i = 0; i < holder->ChildCount(); ++i)
        Destroy(holder->GetChild(i).gameObject());
}
} // namespace

void Player::Start() {
    // Time 1 is the end of the state; PlayOnModel passes 0 to run the clip from its beginning.
    if (modelAnimator && exchangeAnimation)
        modelAnimator->Play(exchangeAnimation->Name(), 0, 1);
}

void Player::PlayOnModel(const Clip& clip) {
    if (modelAnimator && clip)
        modelAnimator->Play(clip->Name(), 0, 0);
}

void Player::PlayTradeAnimation() {
    if (animator && tradeAnimation)
        animator->Play(tradeAnimation->Name(), 0, 0);
}

void Player::PlayExchangeAnimation() {
    PlayOnModel(exchangeAnimation);
}

void Player::PlayTakeAnimation() {
    PlayOnModel(takeAnimation);
}

void Player::PlayTakeSelfAnimation() {
    PlayOnModel(takeSelfAnimation);
}

void Player::ClearItems() {
    ClearChildren(itemTr);
    ClearChildren(smallItemTr);
    ClearChildren(recieveTr);
}

void Player::HideItemInSmallHand() {
    if (smallItemTr)
        Mercant::SetActiveTransforms(*smallItemTr, false);
}

void Player::ShowItemInSmallHand() {
    if (smallItemTr)
        Mercant::SetActiveTransforms(*smallItemTr, true);
}

void Player::ShowItemInRecieveHand(Transform& target) {
    target.SetParent(recieveTr.Get(), false);
}

} // namespace ec
