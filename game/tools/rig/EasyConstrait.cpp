/*
 * Poses the main object by the correction its inside node needs, once all three nodes are set.
 */
#include "tools/rig/EasyConstrait.h"

namespace ec {

void EasyConstrait::Update() {
    if (!mainObjectTr || !insideObjectTr || !controllerTr)
        return;
    Transform& main = *mainObjectTr;
    const Transform& inside = *insideObjectTr;
    const Transform& controller = *controllerTr;
    main.SetRotation(controller.Rotation() * Quat::Euler(rotOffset) * glm::inverse(inside.Rotation()) *
                     main.Rotation());
    // Position comes second: the turn above shifts a nested inside node, whose new position is
    // read here.
    main.SetPosition(main.Position() - inside.Position() + controller.Position() +
                     controller.Rotation() * posOffset);
}

} // namespace ec
