#pragma once
// CameraShake: jitters a list of objects (normally the camera rig) for `duration` seconds. Each frame of a
// shake moves every target by one shared random point of the unit circle, scaled by `magnitude` times the
// fraction of the shake still to go, in the targets' local x-y plane; at the end every target stands at
// its rest position again. Shake() is an entry point for scene events; a call while a shake runs is
// ignored. The rest positions are recorded on the first frame and, unless isDoingConstantShake is on,
// again at the start of every shake (so a rig that moved between shakes shakes about where it stands).

#include "toolkit/SingletonBehaviour.h"

#include <vector>

namespace ec {

class CameraShake : public SingletonBehaviour<CameraShake> {
    EC_COMPONENT(CameraShake, SingletonBehaviour<CameraShake>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true,
                                                .setUp = SingletonSetUp::EnableUpdates};

    // Shaken in their local space, in this order.
    std::vector<Ref<Transform>> targets;
    // Seconds of one shake.
    float duration = 0.5f;
    // Offset radius at the start of a shake, in local units.
    float magnitude = 0.2f;
    bool isDoingConstantShake = false;
    bool isShaking = false;
    // Rest local positions, one per target.
    std::vector<Vector3> origPositions;

    template <class V>
    void Reflect(V& v) {
        v.Field("targets", targets);
        v.Field("duration", duration);
        v.Field("magnitude", magnitude);
        v.Field("isDoingConstantShake", isDoingConstantShake);
        v.Method("Shake", &CameraShake::Shake);
    }

    void Initialize() override { SetEnabled(true); }
    void Shake();

protected:
    void Start() override;
    // Deactivating the object ends the shake routine midway: put the targets back so the next shake runs.
    void OnDisable() override;

private:
    void RecordOrigPositions();
    Routine ShakeCoroutine();
};

} // namespace ec
