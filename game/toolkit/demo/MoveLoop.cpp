/*
 * Chains legs without an Update: the end of each move starts the next one.
 */
#include "toolkit/demo/MoveLoop.h"

#include "toolkit/IndependedMoveSystem.h"

namespace ec {

void MoveLoop::NextLeg() {
    if (points.empty())
        return;
    Ref<IndependedMoveSystem> moves = IndependedMoveSystem::Instance();
    Vector3 target = points[next];
    // Advanced before the move starts, so the callback finds the following point; three points
    // give 0, 1, 2, 0.
    next = (next + 1) % points.size();
    // The callback can outlive this object, so it holds a Ref and not a bare pointer.
    Ref<MoveLoop> self(this);
    moves->Rotate(transform(), transform().Rotation() * Quat::Euler(turn), duration, isSmooth);
    if (spinner)
        moves->LocalRotate(spinner, spinner->LocalRotation() * Quat::Euler(0, 0, 90), duration, false);
    moves->Move(transform(), target, duration, isSmooth, [self] {
        if (MoveLoop* loop = self.Get())
            loop->NextLeg();
    });
}

} // namespace ec
