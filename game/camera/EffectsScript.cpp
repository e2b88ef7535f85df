/*
 * Fills and launches one floating label: SetUp writes the text and schedules the object's
 * destruction, and from then on Update only moves it each frame.
 */
#include "camera/EffectsScript.h"

#include "economy/Utility.h"

namespace ec {

void EffectsScript::SetUp(double money, float _existTime, float _moveSpeed) {
    existTime = _existTime;
    moveSpeed = _moveSpeed;
    if (Text* label = moneyText.Get())
        label->text = "+" + Utility::FormatK(money, "N0", 1000, 1000, false, true).value_or("");
    Destroy(gameObject(), existTime);
}

void EffectsScript::Update() {
    transform().Translate(Vec3::up * (moveSpeed * Time::deltaTime()), Space::World);
}

} // namespace ec
