/*
 * Runs a clamped timer while enabled and, each time it fills, places a tap effect, preferring an
 * idle one over a new copy. Direct requests with a screen position share that placement step but
 * leave the timer alone.
 */
#include "toolkit/TapSpawner.h"

#include "Camera.h"
#include "Screen.h"
#include "Time.h"

namespace ec {

void TapSpawner::Initialize() {
    SetEnabled(false);
}

void TapSpawner::StartSpawner() {
    SetEnabled(true);
    // A full timer makes the next Update place an effect without waiting.
    timer = 1;
}

void TapSpawner::StopSpawner() {
    SetEnabled(false);
}

void TapSpawner::Update() {
    timer = Mathf::Clamp(timer + Time::deltaTime() * kFillRate, 0.0f, 1.0f);
    // Exact comparison works because Clamp returns the bound itself. From 0.9, a 0.1 s frame adds
    // 0.25, and 1.15 becomes 1; the reset below drops the surplus 0.15.
    if (timer != 1.0f)
        return;
    PlaceAtScreenPoint({Screen::Width() * kScreenX, Screen::Height() * kScreenY});
    timer = 0;
}

void TapSpawner::SpawnEffectOnInputMousePosition(Vector3 mousePosition) {
    PlaceAtScreenPoint({mousePosition.x, mousePosition.y});
}

void TapSpawner::PlaceAtScreenPoint(Vector2 screen) {
    Camera* camera = _camera.Get();
    if (!camera)
        return;
    Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, transform().Position().z});
    GameObject* effect = nullptr;
    // References whose effect no longer exists are skipped.
    for (const Ref<ParticleSystem>& tap : _taps)
        if (ParticleSystem* ps = tap.Get(); ps && !ps->gameObject().ActiveSelf()) {
            effect = &ps->gameObject();
            break;
        }
    if (effect) {
        // Moved before activation, so the replay starts at the new point.
        effect->transform().SetPosition(world);
        // A finished effect has switched itself off: showing it again replays it.
        effect->SetActive(true);
        return;
    }
    if (!_tapEffectPrefab)
        return;
    GameObject& copy = Instantiate(_tapEffectPrefab->gameObject(), &transform());
    // Set in world space, so the parent's own position does not shift the copy.
    copy.transform().SetPosition(world);
}

} // namespace ec
