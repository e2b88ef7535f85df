#pragma once
// CanvasGroup: settings shared by a whole subtree of the interface: an alpha that multiplies the colour of
// every graphic below (pop-ups fade with it), whether the subtree can be hit by the pointer, and whether
// its controls are interactable. Groups nest multiplicatively unless one ignores the groups above it.

#include "Component.h"
#include "TypeInfo.h"

namespace ec {

class GameObject;

class CanvasGroup final : public Behaviour {
    EC_COMPONENT(CanvasGroup, Behaviour)

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("alpha", alpha);
        v.Field("interactable", interactable);
        v.Field("blocksRaycasts", blocksRaycasts);
        v.Field("ignoreParentGroups", ignoreParentGroups);
    }

    // What the groups at and above an object say, combined.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect For(const GameObject& go);
};

} // namespace ec
