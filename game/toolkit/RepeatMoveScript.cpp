/*
 * Turns the path nodes into a list of world positions and hands it, with the timing and rotation
 * settings, to the scene's move system, either at start or on request.
 */
#include "toolkit/RepeatMoveScript.h"

#include "toolkit/IndependedMoveSystem.h"

namespace ec {

void RepeatMoveScript::Start() {
    if (isActive)
        Run();
}

void RepeatMoveScript::Run(std::function<void()> actionOnEnd) {
    Ref<IndependedMoveSystem> system = IndependedMoveSystem::Instance();
    if (!system) {
        Log::Errorf("RepeatMoveScript on {}: the scene has no IndependedMoveSystem", gameObject().name);
        return;
    }
    // Positions are copied here, so a node moved afterwards does not alter a travel already filed;
    // calling Run again reads them anew. Each path entry must refer to an existing node.
    std::vector<Vector3> points;
    for (const Ref<Transform>& node : path)
        points.push_back(node->Position());
    system->DoRepeativeMove(transform(), std::move(points), duration, randomTimeRepeat, isSmooth,
                            isAlsoRotate, rotationSpeed, std::move(actionOnEnd));
}

} // namespace ec
