#pragma once
// TapSpawner: the tapping hint. While it runs it places a tap effect at a fixed point of the screen (half
// its width, 0.3 of its height from the bottom) every 0.4 seconds: the first in the next frame after
// StartSpawner, then whenever its timer, which fills at 2.5 per second, reaches 1 (a frame that crosses the
// mark places it in that frame). The point is taken at a depth in front of the camera equal to the
// spawner's own world z. An effect is the first inactive one of _taps, shown again, or else a new copy of
// the template placed under the spawner (copies are not added to _taps). Without a camera nothing is
// placed. The UI manager starts and stops it with the tap-to-accelerate hint.

#include "Camera.h"
#include "ParticleSystem.h"
#include "toolkit/Singleton.h"

#include <vector>

namespace ec {

class TapSpawner : public Singleton<TapSpawner> {
    EC_COMPONENT(TapSpawner, Singleton<TapSpawner>)

    // Screen point of the hint, as fractions of the screen size.
    static constexpr float kScreenX = 0.5f;
    static constexpr float kScreenY = 0.3f;
    // Timer fill per second: one placement every 0.4 s.
    static constexpr float kFillRate = 2.5f;

    template <class V>
    void Reflect(V& v) {
        v.Field("_tapEffectPrefab", _tapEffectPrefab);
        v.Field("_camera", _camera);
        v.Field("_taps", _taps);
        v.Method("StartSpawner", &TapSpawner::StartSpawner);
        v.Method("StopSpawner", &TapSpawner::StopSpawner);
    }

    void StartSpawner();
    void StopSpawner();
    // Places one effect at a screen position (pixels; z is ignored, the depth rule above applies).
    void SpawnEffectOnInputMousePosition(Vector3 mousePosition);

    float Timer() const { return timer; }

protected:
    void Initialize() override;
    void Update() override;

private:
    Ref<ParticleSystem> _tapEffectPrefab;
    Ref<Camera> _camera;
    std::vector<Ref<ParticleSystem>> _taps;
    float timer = 0;

    void PlaceAtScreenPoint(Vector2 screen);
};

} // namespace ec
