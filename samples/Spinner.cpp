/*
 * Turns an object by speed times frame time: 90 over 0.5 s gives 45 degrees.
 */
#include "Spinner.h"

namespace ec {

void Spinner::Update() {
    const Quaternion step = Quat::Euler(0, speed * Time::deltaTime(), 0);
    transform().SetLocalRotation(transform().LocalRotation() * step);
    if (target)
        target->SetLocalRotation(target->LocalRotation() * step);
}

} // namespace ec
