#pragma once
// MaskPaint: every frame, shows what a render texture holds in an interface image, read back into a new
// texture and sprite each time (nothing is kept from one frame to the next).

#include "Engine.h"
#include "Image.h"
#include "RenderTexture.h"

#include <memory>

namespace ec {

class MaskPaint : public Behaviour {
    EC_COMPONENT(MaskPaint, Behaviour)

    Ref<Image> maskImage;
    std::shared_ptr<RenderTexture> renderTexture;

    template <class V>
    void Reflect(V& v) {
        v.Field("maskImage", maskImage);
        v.Field("renderTexture", renderTexture);
    }

protected:
    void Update() override;
};

} // namespace ec
