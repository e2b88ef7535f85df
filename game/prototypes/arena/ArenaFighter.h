#pragma once
// ArenaFighter: what an arena enemy and the first-person player share: their state machine, model,
// collider, body and clips, playing clips by index or by clip, attacking with an animation and dealing
// damage after the attack delay, and dying at zero hit points. Self is the fighter's own class, Data its
// statistics record and Target the class it fights.

#include "AnimationClip.h"
#include "Animator.h"
#include "BoxCollider.h"
#include "Engine.h"
#include "Rigidbody.h"
#include "toolkit/CoroutineActions.h"

#include <memory>
#include <string>
#include <vector>

namespace ec {

template <class Self, class Data, class Target>
class ArenaFighter : public Behaviour {
public:
    // Reflection glue of an abstract base (EC_COMPONENT is for concrete types).
    using Super = Behaviour;
    static constexpr const char* kTypeName = "ArenaFighter";

    using Clip = std::shared_ptr<AnimationClip>;

    Ref<Animator> animator;
    Ref<GameObject> model;
    Ref<BoxCollider> bc;
    Ref<Rigidbody> rb;
    Clip deathClip;
    Clip walkClip;
    Clip runClip;
    Clip idleClip;
    std::vector<Clip> animations;
    Data stat;

    template <class V>
    void Reflect(V& v) {
        v.Field("animator", animator);
        v.Field("model", model);
        v.Field("bc", bc);
        v.Field("rb", rb);
        v.Field("deathClip", deathClip);
        v.Field("walkClip", walkClip);
        v.Field("runClip", runClip);
        v.Field("idleClip", idleClip);
        v.Field("animations", animations);
        v.Field("stat", stat);
    }

    // The index into animations and the name of the clip last played (-1 and empty before the first).
    int AnimationId() const { return animationId; }
    const std::string& AnimationStrId() const { return animationStrId; }

    // Plays clip `id` of animations: at once from its start when cross <= 0, else cross-fading over cross
    // seconds. Returns the clip's length, 0 when nothing was played (dead, no state machine, bad index).
    float PlayAnimation(int id, float cross) {
        if (id < 0 || id >= static_cast<int>(animations.size()))
            return 0;
        return Play(id, animations[static_cast<size_t>(id)], cross);
    }
    float PlayAnimation(const Clip& clip, float cross) { return Play(IndexOf(clip), clip, cross); }
    // As PlayAnimation, but nothing happens when that clip is the one last played.
    float PlayAnimationIfNot(int id, float cross) { return id == animationId ? 0 : PlayAnimation(id, cross); }
    float PlayAnimationIfNot(const Clip& clip, float cross) {
        if (clip && clip->Name() == animationStrId)
            return 0;
        return PlayAnimation(clip, cross);
    }

    // Deals `damage` to other after attackDelay seconds, if both are still alive then.
    void Hit(Target* other) {
        if (stat.isAttacking || !stat.isAlive || !other || !other->stat.isAlive)
            return;
        Ref<Self> self(static_cast<Self&>(*this));
        Ref<Target> target(other);
        CoroutineActions::ExecuteAction(stat.attackDelay, [self, target] {
            if (self && target && self->stat.isAlive && target->stat.isAlive)
                target->TakeDamage(self->stat.damage);
        });
    }

    // Plays attack clip `id` and goes back to idle when it ends.
    void SetAttackAnimation(int id) {
        if (stat.isAttacking || !stat.isAlive)
            return;
        stat.isAttacking = true;
        const float length = PlayAnimation(id, 0);
        Ref<Self> self(static_cast<Self&>(*this));
        CoroutineActions::ExecuteAction(length, [self] {
            if (!self || !self->stat.isAlive)
                return;
            self->stat.isAttacking = false;
            self->PlayAnimationIfNot(self->idleClip, 0);
        });
    }

    void HitWithAnimation(Target* other, int id) {
        Hit(other);
        SetAttackAnimation(id);
    }

    void TakeDamage(float value) {
        if (!stat.isAlive)
            return;
        stat.currentHp -= value;
        if (stat.currentHp > 0)
            return;
        PlayAnimation(deathClip, 0.25f);
        stat.isAlive = false;
        stat.isAttacking = false;
        OnDied();
    }

    // Clears the attacking mark (bindable: animation events).
    virtual void ResetBool() { stat.isAttacking = false; }

protected:
    // What the fighter's own class does once it has died.
    virtual void OnDied() = 0;

    int animationId = -1;
    std::string animationStrId;

private:
    int IndexOf(const Clip& clip) const {
        if (!clip)
            return -1;
        for (size_t i = 0; i < animations.size(); ++i)
            if (animations[i] && animations[i]->Name() == clip->Name())
                return static_cast<int>(i);
        return -1;
    }

    float Play(int id, const Clip& clip, float cross) {
        if (!stat.isAlive || !animator || !clip)
            return 0;
        animationId = id;
        animationStrId = clip->Name();
        if (cross <= 0)
            animator->Play(animationStrId, 0, 0);
        else
            animator->CrossFadeInFixedTime(animationStrId, cross, 0);
        return clip->length;
    }
};

} // namespace ec
