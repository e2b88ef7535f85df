#pragma once
// SpriteMaskPaint: every frame, gives a sprite mask what a render texture holds, read back into a new
// texture and sprite each time (nothing is kept from one frame to the next).

#include "Engine.h"
#include "RenderTexture.h"
#include "SpriteMask.h"

#include <memory>

namespace ec {

class SpriteMaskPaint : public Behaviour {
    EC_COMPONENT(SpriteMaskPaint, Behaviour)

    Ref<SpriteMask> spriteMask;
    std::shared_ptr<RenderTexture> renderTexture;

    template <class V>
    void Reflect(V& v) {
        v.Field("spriteMask", spriteMask);
        v.Field("renderTexture", renderTexture);
    }

protected:
    void Update() override;
};

} // namespace ec
