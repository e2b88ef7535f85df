/*
 * Run sets the scale, animation and timed removal of a coin, and Update lifts it; without an
 * animator the coin still rises and disappears.
 */
#include "camera/CoinEntity3D.h"

namespace ec {

void CoinEntity3D::Run(float size, float _speed, float duration) {
    speed = _speed;
    transform().SetLocalScale(Vec3::one * size);
    if (Animator* a = animator.Get()) {
        a->speed = speed;
        a->Play("Show");
    }
    Destroy(gameObject(), duration);
}

void CoinEntity3D::Update() {
    transform().Translate(Vec3::up * (speed * Time::deltaTime()), Space::World);
}

} // namespace ec
