#pragma once
// Player: the player's figure of the trading scene: its trade, exchange and take animations and the hands
// the traded items sit in. On its first frame the model shows the end of the exchange state.

#include "AnimationClip.h"
#include "Animator.h"
#include "Engine.h"
#include "toolkit/SingletonBehaviour.h"

#include <memory>

namespace ec {

class Player : public SingletonBehaviour<Player> {
    EC_COMPONENT(Player, SingletonBehaviour<Player>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};
    using Clip = std::shared_ptr<AnimationClip>;

    Ref<GameObject> model;
    Ref<Transform> itemTr;
    Ref<Transform> smallItemTr;
    Ref<Transform> recieveTr;
    Ref<Transform> handTr;

    template <class V>
    void Reflect(V& v) {
        v.Field("idleAnimation", idleAnimation);
        v.Field("tradeAnimation", tradeAnimation);
        v.Field("exchangeAnimation", exchangeAnimation);
        v.Field("takeAnimation", takeAnimation);
        v.Field("takeSelfAnimation", takeSelfAnimation);
        v.Field("animator", animator);
        v.Field("modelAnimator", modelAnimator);
        v.Field("model", model);
        v.Field("itemTr", itemTr);
        v.Field("smallItemTr", smallItemTr);
        v.Field("recieveTr", recieveTr);
        v.Field("handTr", handTr);
        v.Method("PlayTradeAnimation", &Player::PlayTradeAnimation);
        v.Method("PlayExchangeAnimation", &Player::PlayExchangeAnimation);
        v.Method("PlayTakeAnimation", &Player::PlayTakeAnimation);
        v.Method("PlayTakeSelfAnimation", &Player::PlayTakeSelfAnimation);
        v.Method("ClearItems", &Player::ClearItems);
        v.Method("AttachPlayerItem", &Player::AttachPlayerItem);
        v.Method("HideItemInSmallHand", &Player::HideItemInSmallHand);
        v.Method("ShowItemInSmallHand", &Player::ShowItemInSmallHand);
    }

    void PlayTradeAnimation();
    void PlayExchangeAnimation();
    void PlayTakeAnimation();
    void PlayTakeSelfAnimation();
    // Removes every item in the three holders.
    void ClearItems();
    void AttachPlayerItem() { ClearItems(); }
    void HideItemInSmallHand();
    void ShowItemInSmallHand();
    // Puts target in the receiving hand.
    void ShowItemInRecieveHand(Transform& target);

protected:
    void Start() override;

private:
    Clip idleAnimation;
    Clip tradeAnimation;
    Clip exchangeAnimation;
    Clip takeAnimation;
    Clip takeSelfAnimation;
    Ref<Animator> animator;
    Ref<Animator> modelAnimator;

    void PlayOnModel(const Clip& clip);
};

} // namespace ec
