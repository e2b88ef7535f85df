#pragma once
// LevelText: the level number on the heads-up display, "LEVEL {0}" with the main data's current level + 1
// (the way the level-won window names it). It follows the level every frame, so a level raised by a taken
// reward or set by the level manager shows at once; a frame with the same level writes nothing.

#include "Text.h"
#include "TypeInfo.h"

#include <string>

namespace ec {

class LevelText : public Behaviour {
    EC_COMPONENT(LevelText, Behaviour)

    Ref<Text> label;

    template <class V>
    void Reflect(V& v) {
        v.Field("label", label);
    }

    // "LEVEL 3" for the level number 2 (zero-based).
    static std::string Format(int32_t level);

protected:
    void Update() override;

private:
    int32_t shown = -1;
};

} // namespace ec
