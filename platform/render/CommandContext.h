#pragma once
// CommandContext: the drawing operations a render pass may use while a camera is being drawn. The GL
// backend executes them at once; tests can substitute a recording context. Temporary textures taken here
// are released when the camera is done; what one holds after it was copied into another target is not
// kept (the GL backend moves the picture instead of copying it).

#include "RenderTexture.h"

#include <memory>

namespace ec {

class Material;
class Texture;

class CommandContext {
public:
    virtual ~CommandContext() = default;
    // Draws source over the whole of destination through the material's shader (source bound as
    // "_MainTex"), or copies it unchanged when material is null.
    virtual void Blit(const std::shared_ptr<Texture>& source,
                      const std::shared_ptr<RenderTexture>& destination, const Material* material = nullptr,
                      int pass = 0) = 0;
    virtual std::shared_ptr<RenderTexture> GetTemporaryRT(const RenderTextureDescriptor& desc) = 0;
};

} // namespace ec
