#pragma once
// GlRenderer: draws the engine's frames with OpenGL 3.3 core into a window. Per frame: it asks the UI
// sources for their canvases, then draws every enabled camera in depth order into its target (its target
// texture, or the frame): clear; opaque objects sorted by material and mesh, those sharing both in one
// instanced call; transparent objects (and sprites, particles, trails) back to front, batched where they
// share a material; the render features' passes at their points (only with targets that are the camera's
// own; a camera stacked on the one before it learns so, see RenderingData); the canvases drawn by that
// camera (those of a camera that only lays a sky under the next one are drawn by that one behind its
// opaque objects, see DrawsBehind). Then the overlay canvases, and the frame goes to the window.
// The last frame stays readable (CaptureLastFrame, Texture2D::ReadPixels with no active render texture).
// The frame is the game's portrait viewport of the window (GameViewport); on a window wider than that it
// is shown between two bars of kBarColor, and CaptureLastFrame gives the window's picture, bars included,
// while read-back in the game (ReadPixels) sees the frame alone, in the game's screen pixels.

#include "FrameRenderer.h"
#include "GameViewport.h"
#include "RenderPipeline.h"
#include "RenderSurface.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ec {

class Camera;
class GlDevice;
struct CameraGlobals;
class UiDrawList;

class GlRenderer : public FrameRenderer {
public:
    // Beside the frame on a wide window: the night blue of the interface's dark panels.
    static constexpr Color kBarColor{0.063f, 0.094f, 0.149f, 1.0f};

    // The window's context must be current. Throws WindowError when the GL version is too old.
    explicit GlRenderer(RenderSurface& window, RenderPipeline& pipeline = RenderPipeline::Default());
    ~GlRenderer() override;

    void Render(Engine& engine) override;
    std::shared_ptr<Texture2D> CaptureLastFrame() override;
    // Show the frame in the window after drawing it (on by default; off for off-screen benchmarks).
    void SetPresent(bool on) { present = on; }
    // Draws over the presented frame, into the window's own framebuffer, before the buffers swap (the
    // editor's panels); it is not part of the frame a screenshot keeps, unless asked for below.
    void SetOverlay(std::function<void()> draw) { overlay = std::move(draw); }
    // The next presented frame keeps the window's picture with the overlay drawn on it: CaptureLastFrame
    // (and so a screenshot) gives that picture until another frame is drawn.
    void CaptureWindowOnNextPresent() { captureWindow = true; }
    // Whether the canvases drawn over the screen (overlay mode) are drawn; on by default. The editor hides
    // them while editing, when every panel of the game's interface would show at once over the 3D view.
    void SetDrawScreenCanvases(bool on) { drawScreenCanvases = on; }
    bool DrawsScreenCanvases() const { return drawScreenCanvases; }
    // The statistics of the frame before the last one begun: complete, where Stats() of the frame being
    // drawn is not yet (the overlay is drawn inside Render).
    const FrameStats& PreviousStats() const { return previousStats; }
    // Waits until the GPU has finished the submitted work (benchmarks).
    void Finish();

private:
    struct Frame;
    RenderSurface& window;
    RenderPipeline& pipeline;
    std::unique_ptr<GlDevice> device;
    std::unique_ptr<Frame> frame;
    std::shared_ptr<RenderTexture> screen;
    bool present = true;
    bool drawScreenCanvases = true;
    bool captureWindow = false;
    std::function<void()> overlay;
    std::shared_ptr<Texture2D> windowPicture; // the last frame's, when it was asked for
    FrameStats previousStats;
    GameViewport lastViewport;
    Vector2Int lastDrawable{0, 0};

    // How a camera's drawing ties in with the cameras drawn right before and after it.
    struct CameraLinks {
        Camera* stackedOn = nullptr; // see RenderingData
        Camera* stackedNext = nullptr;
        Camera* behind = nullptr;   // whose canvases this camera draws behind its opaque objects
        bool canvasesLater = false; // this camera's canvases are drawn so by the next camera
    };
    // The index of the camera that cameras[i] is stacked on (RenderingData), if any.
    static std::optional<size_t> StackBase(const std::vector<Camera*>& cameras, size_t i);
    // Whether lower only lays canvases under the whole of upper's picture (it sees no objects and runs no
    // features; upper clears only the depth of the same pixels): then upper draws them, at the far plane,
    // after its opaque objects, which hide them where they cover them (the same picture, fewer pixels).
    bool DrawsBehind(const Camera& lower, const Camera& upper) const;
    static CameraGlobals GlobalsFor(const Camera& camera, int width, int height);
    void DrawCanvasesBehind(const Camera& lower, const CameraGlobals& own, int width, int height);
    void RenderCamera(Camera& camera, const CameraLinks& links);
    void DrawTransparent(Camera& camera);
    void DrawUi(const UiDrawList& list, bool depthTested);
};

} // namespace ec
