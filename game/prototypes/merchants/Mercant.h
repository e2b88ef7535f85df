#pragma once
// Mercant: a merchant figure of the trading scene. It plays its walk, trade, item and mood states (the
// model's state machine plays the state named like each clip; the item states and the happy one go back to
// idle when their clip ends), wears one of its looks and, per location, one of that location's bodies, and
// carries the item holders the trade moves items between. Its timings come from the clip lengths.

#include "AnimationClip.h"
#include "Animator.h"
#include "Engine.h"

#include <memory>
#include <vector>

namespace ec {

class Mercant : public Behaviour {
    EC_COMPONENT(Mercant, Behaviour)

    using Clip = std::shared_ptr<AnimationClip>;

    // The bodies to choose from in one location.
    struct MercantGroup {
        std::vector<Ref<GameObject>> mercants;

        template <class V>
        void Reflect(V& v) {
            v.Field("mercants", mercants);
        }
    };

    Ref<Animator> animator;
    Ref<Animator> ModelAnimator;
    Clip tradeAnimation;
    Clip walkAnimation;
    Clip idleAnimation;
    Clip exchangeAnimation;
    Clip takeAnimation;
    Clip takeSelfAnimation;
    Clip happyAnimation;
    Clip sadAnimation;
    Clip sadWalkAnimation;
    std::vector<Ref<GameObject>> models;
    std::vector<MercantGroup> mercantGropus;
    Ref<Transform> itemTr;
    Ref<Transform> bigItemTr;
    Ref<Transform> smallItemTr;
    Ref<Transform> recieverTr;
    Ref<Transform> handTr;

    template <class V>
    void Reflect(V& v) {
        v.Field("animator", animator);
        v.Field("ModelAnimator", ModelAnimator);
        v.Field("tradeAnimation", tradeAnimation);
        v.Field("walkAnimation", walkAnimation);
        v.Field("idleAnimation", idleAnimation);
        v.Field("exchangeAnimation", exchangeAnimation);
        v.Field("takeAnimation", takeAnimation);
        v.Field("takeSelfAnimation", takeSelfAnimation);
        v.Field("happyAnimation", happyAnimation);
        v.Field("sadAnimation", sadAnimation);
        v.Field("sadWalkAnimation", sadWalkAnimation);
        v.Field("models", models);
        v.Field("mercantGropus", mercantGropus);
        v.Field("itemTr", itemTr);
        v.Field("bigItemTr", bigItemTr);
        v.Field("smallItemTr", smallItemTr);
        v.Field("recieverTr", recieverTr);
        v.Field("handTr", handTr);
        v.Method("ExecuteTradeAnimation", &Mercant::ExecuteTradeAnimation);
        v.Method("PlayIdle", &Mercant::PlayIdle);
        v.Method("PlayWalk", &Mercant::PlayWalk);
        v.Method("PlayExchange", &Mercant::PlayExchange);
        v.Method("PlayTake", &Mercant::PlayTake);
        v.Method("PlayTakeSelf", &Mercant::PlayTakeSelf);
        v.Method("PlayHappy", &Mercant::PlayHappy);
        v.Method("PlaySad", &Mercant::PlaySad);
        v.Method("PlaySadWalk", &Mercant::PlaySadWalk);
        v.Method("RandomizeModel", &Mercant::RandomizeModel);
        v.Method("SetMercant", &Mercant::SetMercant);
        v.Method("HideItemInSmallHand", &Mercant::HideItemInSmallHand);
    }

    // Seconds, from the clips (0 for a missing clip).
    float ExchangeTime() const { return Length(exchangeAnimation); }
    float TakeTime() const { return Length(takeAnimation); }
    float DropTime() const { return ExchangeTime() / 2; }
    float TakeOutTime() const { return 0.66f; }
    float TakeInTime() const { return 1.25f; }
    float TakeHideTime() const { return TakeTime() - 1.5f; }
    float HappyTime() const { return Length(happyAnimation); }
    float SadTime() const { return Length(sadAnimation); }

    void ExecuteTradeAnimation();
    void PlayIdle();
    void PlayWalk();
    void PlayExchange();
    void PlayTake();
    void PlayTakeSelf();
    void PlayHappy();
    void PlaySad();
    void PlaySadWalk();

    // Shows one look drawn uniformly from models, hides the others.
    void RandomizeModel();
    // Hides every body of every group, then shows one drawn uniformly from group levelNum (none when the
    // group does not exist or is empty).
    void SetMercant(int levelNum);
    void HideItemInSmallHand();
    static void SetActiveTransforms(Transform& tr, bool value);

private:
    static float Length(const Clip& clip) { return clip ? clip->length : 0.0f; }
    // Plays the clip's state on the model's state machine; false when either is missing.
    bool PlayOnModel(const Clip& clip);
    // PlayOnModel, then back to idle once the clip is over.
    void PlayThenIdle(const Clip& clip);
    void CrossFadeOnModel(const Clip& clip);
};

} // namespace ec
