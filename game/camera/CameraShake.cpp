/*
 * Runs a shake as a coroutine that offsets the targets from their recorded local positions, which
 * are matched to the targets by index. The coroutine puts the positions back at its normal end,
 * and OnDisable does so when deactivation cuts it short; both then clear isShaking so that a later
 * shake can start.
 */
#include "camera/CameraShake.h"

#include "Random.h"
#include "Time.h"

namespace ec {

void CameraShake::Start() {
    RecordOrigPositions();
}

void CameraShake::OnDisable() {
    if (!isShaking || gameObject().ActiveInHierarchy())
        return;
    for (size_t i = 0; i < targets.size() && i < origPositions.size(); ++i)
        if (Transform* t = targets[i].Get())
            t->SetLocalPosition(origPositions[i]);
    isShaking = false;
}

void CameraShake::RecordOrigPositions() {
    origPositions.clear();
    // An empty target still gets an entry, a zero vector, so the indexes of the two lists stay
    // aligned.
    for (const Ref<Transform>& t : targets)
        origPositions.push_back(t ? t->LocalPosition() : Vec3::zero);
}

void CameraShake::Shake() {
    StartCoroutine(ShakeCoroutine());
}

Routine CameraShake::ShakeCoroutine() {
    if (isShaking)
        co_return;
    // A shake before the first frame, or after targets were added, has no rest position to keep for them.
    if (!isDoingConstantShake || origPositions.size() != targets.size())
        RecordOrigPositions();
    isShaking = true;
    float elapsed = 0;
    while (elapsed < duration) {
        const Vector2 u = Random::insideUnitCircle();
        // Falls from 1 towards 0: at 0.1 s of a 0.5 s shake k is 0.8, so a magnitude of 0.2
        // offsets by at most 0.16.
        const float k = (duration - elapsed) / duration;
        for (size_t i = 0; i < targets.size(); ++i) {
            Transform* t = targets[i].Get();
            if (!t)
                continue;
            const Vector3 orig = origPositions[i];
            t->SetLocalPosition({orig.x + u.x * magnitude * k, orig.y + u.y * magnitude * k, orig.z});
        }
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    for (size_t i = 0; i < targets.size(); ++i)
        if (Transform* t = targets[i].Get())
            t->SetLocalPosition(origPositions[i]);
    isShaking = false;
}

} // namespace ec
