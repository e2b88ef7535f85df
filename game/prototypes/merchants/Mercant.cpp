/*
 * Turns trade events into animation and chooses which figure is visible. Clips serve as state
 * names: most calls go through PlayOnModel to ModelAnimator, while the trade clip plays on the
 * separate animator. Missing animators or clips make a call do nothing. Looks (models) and
 * location bodies (mercantGropus) are two independent choices.
 */
#include "prototypes/merchants/Mercant.h"

#include "Random.h"
#include "toolkit/CoroutineActions.h"

namespace ec {

namespace {
constexpr float kMoodFade = 1; // seconds of fixed time
} // namespace

bool Mercant::PlayOnModel(const Clip& clip) {
    if (!ModelAnimator || !clip)
        return false;
    // Layer 0 from time 0, so the state starts from its beginning.
    ModelAnimator->Play(clip->Name(), 0, 0);
    return true;
}

void Mercant::PlayThenIdle(const Clip& clip) {
    if (!PlayOnModel(clip))
        return;
    // The delayed action holds a Ref and tests it, since the merchant may be destroyed before the
    // clip's length has passed.
    Ref<Mercant> self(*this);
    CoroutineActions::ExecuteAction(clip->length, [self] {
        if (self)
            self->PlayIdle();
    });
}

void Mercant::CrossFadeOnModel(const Clip& clip) {
    if (ModelAnimator && clip)
        ModelAnimator->CrossFadeInFixedTime(clip->Name(), kMoodFade, 0);
}

void Mercant::ExecuteTradeAnimation() {
    if (animator && tradeAnimation)
        animator->Play(tradeAnimation->Name(), 0, 0);
}

void Mercant::PlayIdle() {
    PlayOnModel(idleAnimation);
}

void Mercant::PlayWalk() {
    // A model hidden in the hierarchy is left alone here, a check the other Play methods do not
    // make.
    if (ModelAnimator && ModelAnimator->gameObject().ActiveInHierarchy())
        PlayOnModel(walkAnimation);
}

void Mercant::PlayExchange() {
    PlayThenIdle(exchangeAnimation);
}

void Mercant::PlayTake() {
    PlayThenIdle(takeAnimation);
}

void Mercant::PlayTakeSelf() {
    PlayThenIdle(takeSelfAnimation);
}

void Mercant::PlayHappy() {
    PlayThenIdle(happyAnimation);
}

void Mercant::PlaySad() {
    CrossFadeOnModel(sadAnimation);
}

void Mercant::PlaySadWalk() {
    CrossFadeOnModel(sadWalkAnimation);
}

void Mercant::RandomizeModel() {
    if (models.empty())
        return;
    // The upper bound is exclusive: three models give 0, 1 or 2. If the drawn slot is empty, every
    // look ends up hidden.
    const int shown = Random::Range(0, static_cast<int>(models.size()));
    for (size_t i = 0; i < models.size(); ++i)
        if (models[i])
            models[i]->SetActive(static_cast<int>(i) == shown);
}

void Mercant::SetMercant(int levelNum) {
    // Every group is cleared before the range check, so a body from an earlier location cannot
    // stay visible, and a levelNum outside the list leaves no body shown.
    for (auto& group : mercantGropus)
        for (auto& body : group.mercants)
            if (body)
                body->SetActive(false);
    if (levelNum < 0 || levelNum >= static_cast<int>(mercantGropus.size()))
        return;
    auto& bodies = mercantGropus[static_cast<size_t>(levelNum)].mercants;
    if (bodies.empty())
        return;
    if (auto& body = bodies[static_cast<size_t>(Random::Range(0, static_cast<int>(bodies.size())))])
        body->SetActive(true);
}

void Mercant::HideItemInSmallHand() {
    if (smallItemTr)
        SetActiveTransforms(*smallItemTr, false);
}

// Switches the direct children only; tr itself keeps its state, so a holder can stay active while
// its items are hidden.
void Mercant::SetActiveTransforms(Transform& tr, bool value) {
    for (int i = 0; i < tr.ChildCount(); ++i)
        tr.GetChild(i).gameObject().SetActive(value);
}

} // namespace ec
