#pragma once
// SpecialRotationHandle: keeps a handle node within a band of distances from an anchor and within
// horizontal and vertical angle limits around the anchor's forward direction, every frame, and reports
// where it ended (distance, and the angles in degrees: horizontal about the anchor's up, vertical as the
// elevation, negative below the anchor's horizontal plane).

#include "Engine.h"

namespace ec {

class SpecialRotationHandle : public Behaviour {
    EC_COMPONENT(SpecialRotationHandle, Behaviour)

    Ref<Transform> anchorTr;
    Ref<Transform> handleTr;
    float minDistance = 0;
    float maxDistance = 1;
    bool isLimitVertical = true;
    float rotationLimitVertical = 45;   // degrees
    float rotationLimitHorizontal = 45; // degrees
    float currentVertical = 0;
    float currentHorizontal = 0;
    float currentDistance = 0;

    // Whether the developer's scene view draws the limits (class-wide).
    static inline bool isDrawGizmo = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("anchorTr", anchorTr);
        v.Field("handleTr", handleTr);
        v.Field("minDistance", minDistance);
        v.Field("maxDistance", maxDistance);
        v.Field("isLimitVertical", isLimitVertical);
        v.Field("rotationLimitVertical", rotationLimitVertical);
        v.Field("rotationLimitHorizontal", rotationLimitHorizontal);
        v.Field("currentVertical", currentVertical);
        v.Field("currentHorizontal", currentHorizontal);
        v.Field("currentDistance", currentDistance);
    }

protected:
    void Update() override;
};

} // namespace ec
