#pragma once
// LevelLocation: one location of a level for the merchant scenes: where merchants enter and leave, where
// they stop to trade and where the traded items are dropped. Activate() makes it the one location shown
// (Current). The cart game does not use locations.

#include "Engine.h"

#include <vector>

namespace ec {

class LevelLocation : public Behaviour {
    EC_COMPONENT(LevelLocation, Behaviour)

    static inline Ref<LevelLocation> Current;

    Ref<Transform> targetMercantPoint;
    Ref<Transform> botDropZone;
    Ref<Transform> playerDropZone;
    Ref<Transform> bigTr;
    std::vector<Ref<Transform>> enterMercantPoints;
    std::vector<Ref<Transform>> exitMercantPoints;
    bool isShowGizmo = false; // editor lines along the entry (green) and exit (red) paths

    template <class V>
    void Reflect(V& v) {
        v.Field("targetMercantPoint", targetMercantPoint);
        v.Field("botDropZone", botDropZone);
        v.Field("playerDropZone", playerDropZone);
        v.Field("bigTr", bigTr);
        v.Field("enterMercantPoints", enterMercantPoints);
        v.Field("exitMercantPoints", exitMercantPoints);
        v.Field("isShowGizmo", isShowGizmo);
        v.Method("Activate", &LevelLocation::Activate);
    }

    // Hides the current location when it is another one, becomes Current and shows itself.
    void Activate();
};

} // namespace ec
