#pragma once
// GlDevice: the OpenGL side of the renderer (internal to render): GPU copies of textures, render targets
// and meshes (hung on the data through GpuSlot), shader programs with their uniform tables, the cached GL
// state, drawing of instanced meshes and of dynamic geometry, full-screen blits and read-back. One exists
// per GL context; it needs that context current. Nothing outside GlRenderer uses it.

#include "Color32.h"
#include "CommandContext.h"
#include "FrameStats.h"
#include "GameViewport.h"
#include "Material.h"
#include "Mesh.h"
#include "PixelReadback.h"
#include "RenderTexture.h"
#include "Shader.h"
#include "StencilState.h"
#include "Texture2D.h"

#include <epoxy/gl.h>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace ec {

// Handles of GL objects whose owners went while the context lived; deleted at the next frame.
struct GlGarbage {
    bool alive = true;
    std::vector<GLuint> textures, buffers, vertexArrays, framebuffers;
};

struct GlVertex {
    float position[3];
    float normal[3];
    float uv[2];
    Color32 color;
};

struct CameraGlobals {
    Matrix4x4 view{1.0f}, projection{1.0f}, viewProjection{1.0f}, inverseView{1.0f}, inverseProjection{1.0f};
    Vector3 cameraPosition{0, 0, 0};
    Vector4 screenParams{1, 1, 1, 1};
    Vector4 clipPlanes{0.3f, 1000, 0, 0};
    Vector4 time{0, 0, 0, 1};
    Vector3 lightDirection{0, 1, 0};
    Vector3 lightColor{0, 0, 0};
    Vector3 ambientColor{0.4f, 0.4f, 0.4f};
};

struct GlUniform {
    GLint location = -1;
    GLenum type = 0;
    int propertyId = -1;
    int unit = -1; // samplers
};

struct GlProgram {
    GLuint id = 0;
    bool ok = false;
    std::vector<GlUniform> properties;
    GLint builtin[12];
    int depthTextureUnit = -1;
    uint64_t globalsStamp = 0;
    const Material* lastMaterial = nullptr;
    uint64_t lastMaterialVersion = 0;
    std::weak_ptr<Shader> shader;
};

class GlDevice final : public CommandContext, public PixelReadback {
public:
    GlDevice();
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    void BeginFrame(FrameStats& stats);

    // ---- targets --------------------------------------------------------------------------------------
    // Makes the render texture the draw target (creating or resizing its GPU side).
    void BindTarget(const RenderTexture& rt);
    void SetViewport(int x, int y, int w, int h);
    void Clear(bool color, const Color& c, bool depth);
    GLuint DepthTextureOf(const RenderTexture& rt);
    void MarkDrawn(const RenderTexture& rt);
    // Shows the frame in the viewport of the window's drawable (of this size), the rest in the bar colour.
    void PresentToWindow(const RenderTexture& rt, const GameViewport& viewport, Vector2Int drawable,
                         const Color& bars);

    // ---- drawing --------------------------------------------------------------------------------------
    void SetGlobals(const CameraGlobals& g, const RenderTexture* depthSource);
    // Scene: the shader's own state. UI: no depth writes, no culling; UiInCamera depth-tested against the
    // scene (a canvas standing in the world), UiOverlay not at all (overlays, and the screen's interface
    // drawn by a camera).
    enum class Mode { Scene, UiInCamera, UiOverlay };
    // Program, material uniforms and render state for a draw; false when nothing can be drawn.
    bool UseMaterial(const Material* material, const Texture* mainTexture = nullptr, Mode mode = Mode::Scene,
                     const StencilState* stencil = nullptr);
    void DrawMesh(const Mesh& mesh, std::span<const Matrix4x4> instances);
    void DrawDynamic(std::span<const GlVertex> vertices, std::span<const uint32_t> indices);
    // Uploads geometry once for several draws of ranges of its indices.
    void UploadDynamic(std::span<const GlVertex> vertices, std::span<const uint32_t> indices);
    void DrawDynamicRange(uint32_t firstIndex, uint32_t count);
    void SetScissor(const Rect* pixels);
    // Maps the depth of what is drawn into [nearValue, farValue] of the depth buffer (1, 1: at the far
    // plane).
    void SetDepthRange(float nearValue, float farValue);

    // ---- CommandContext -------------------------------------------------------------------------------
    void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
              const Material* material = nullptr, int pass = 0) override;
    std::shared_ptr<RenderTexture> GetTemporaryRT(const RenderTextureDescriptor& desc) override;
    void ReleaseTemporaries();
    // The target passes blit into when they name none (the camera's colour target).
    void SetCameraTarget(std::shared_ptr<RenderTexture> rt) { cameraTarget = std::move(rt); }
    const RenderTexture* BoundTarget() const { return boundTarget; }

    // ---- PixelReadback --------------------------------------------------------------------------------
    bool ReadPixels(const RenderTexture* rt, int x, int y, int w, int h, std::vector<Color32>& out) override;
    // The window's back buffer as drawn so far (before the swap), rows from the bottom.
    bool ReadWindowPixels(Vector2Int size, std::vector<Color32>& out);
    Vector2Int FrameSize() const override;
    void SetLastFrame(std::shared_ptr<RenderTexture> rt) { lastFrame = std::move(rt); }
    const std::shared_ptr<RenderTexture>& LastFrame() const { return lastFrame; }

    uint64_t Serial() const { return serial; }

private:
    uint64_t serial;
    std::shared_ptr<GlGarbage> garbage;
    FrameStats* stats = nullptr;
    // By shader and the features it is compiled with (see ShaderFeature).
    std::map<std::pair<const Shader*, uint32_t>, GlProgram> programs;
    std::shared_ptr<Shader> fallbackShader, blitShader, uiShader;
    // Streamed data (instance matrices, dynamic geometry) goes into a buffer not yet used in this frame
    // or the previous one: refilling a buffer that queued draws still read makes software GL wait for them.
    struct Stream {
        GLuint id = 0;
        size_t capacity = 0;
    };
    std::vector<Stream> streams[2];
    size_t nextStream = 0;
    int streamSet = 0;
    GLuint dynamicVao = 0;
    GLuint emptyVao = 0;
    CameraGlobals globals;
    uint64_t globalsStamp = 1;
    GLuint depthTexture = 0;
    const RenderTexture* boundTarget = nullptr;
    std::shared_ptr<RenderTexture> cameraTarget;
    std::shared_ptr<RenderTexture> lastFrame;
    std::vector<std::shared_ptr<RenderTexture>> temporaries;
    GLuint boundTextures[16] = {};
    GlProgram* currentProgram = nullptr;

    struct StateCache {
        int blend = -1;
        int depthWrite = -1;
        int depthFunc = -1;
        int cull = -1;
        StencilState stencil{CompareFunction::Never, -1};
        int colorMask = -1;
        bool scissor = false;
    } state;

    void CollectGarbage();
    // Gives the bound target its depth and stencil buffer, cleared, if it has none yet.
    void EnsureDepth();
    bool IsTemporary(const RenderTexture& rt) const;
    GlProgram& ProgramFor(const std::shared_ptr<Shader>& shader, uint32_t features);
    GLuint TextureId(const Texture& t);
    void BindTexture(int unit, GLuint id);
    void ApplyState(const Shader& shader, Mode mode, const StencilState* stencil);
    void ApplyStencil(const StencilState& s);
    void SetProgramGlobals(GlProgram& p);
    void SetMaterialUniforms(GlProgram& p, const Material* m, const Texture* mainTexture);
    // Binds the next stream buffer to target and fills it with the bytes.
    void Stream(GLenum target, const void* data, size_t bytes);
    void SetupVertexLayout();
};

} // namespace ec
