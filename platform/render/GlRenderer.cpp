/*
 * Draws one frame of the game: Render fits a viewport into the window, lets the cameras draw in
 * order, puts the screen canvases on top and shows the result. Cameras without a target texture
 * share one frame texture, which CaptureLastFrame can read back later. Before drawing, Render
 * links cameras that lie over one another, so that RenderCamera can tell the passes about the
 * stack and leave a lower camera's canvases to the one above. RenderCamera clears its target, then
 * draws opaque objects, transparent ones and canvases, with render passes in between. The draw
 * plan and geometry buffer are shared scratch space, so their contents must be used before the
 * next refill.
 */
#include "GlRenderer.h"

#include "Camera.h"
#include "DrawPlan.h"
#include "DynamicGeometry.h"
#include "GameViewport.h"
#include "GlDevice.h"
#include "Light.h"
#include "ParticleSystem.h"
#include "RenderSettings.h"
#include "Screen.h"
#include "SkinnedMeshRenderer.h"
#include "SpriteRenderer.h"
#include "Time.h"
#include "TrailRenderer.h"
#include "UiFrame.h"

#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <utility>

namespace ec {

namespace {
// A missing material or shader counts as not blending, so callers need no null check of their own.
bool Blends(const Material* m) {
    return m && m->shader() && m->shader()->blend != BlendMode::Off;
}
} // namespace

// Scratch storage that outlives the frame, so its vectors can keep their memory. The plan holds
// one camera's objects at a time; the dynamic buffer serves sprites, particles, trails and
// canvases in turn, each clearing it before filling it.
struct GlRenderer::Frame {
    DrawPlan plan;
    UiFrame ui;
    DynamicBuffer dynamic;
    std::vector<Matrix4x4> instances;
};

// Needs a current GL context, as both the version query and the device use it. The version is
// major times ten plus minor, so 3.2 gives 32 and is refused, while 3.3 gives 33 and passes.
// OpenGL ES contexts skip the check.
GlRenderer::GlRenderer(RenderSurface& w, RenderPipeline& p)
    : window(w), pipeline(p), frame(std::make_unique<Frame>()) {
    if (epoxy_is_desktop_gl() && epoxy_gl_version() < 33)
        throw WindowError("the renderer needs OpenGL 3.3; this context offers " +
                          std::to_string(epoxy_gl_version() / 10) + "." +
                          std::to_string(epoxy_gl_version() % 10));
    device = std::make_unique<GlDevice>();
}

// Lets go of the frame and then of the device here, ahead of the other members, because the device
// needs its GL context to be current while it is destroyed.
GlRenderer::~GlRenderer() {
    screen.reset();
    device.reset();
}

// Blocks until the GPU has completed the commands issued so far.
void GlRenderer::Finish() {
    glFinish();
}

// Prefers the window picture taken in the last Render, which includes the overlay; otherwise reads
// the frame texture back and adds the bars itself. Returns null when no frame has been drawn yet
// or the read fails.
std::shared_ptr<Texture2D> GlRenderer::CaptureLastFrame() {
    if (windowPicture)
        return windowPicture;
    const auto& last = device->LastFrame();
    if (!last)
        return nullptr;
    std::vector<Color32> pixels;
    if (!device->ReadPixels(last.get(), 0, 0, last->Width(), last->Height(), pixels))
        return nullptr;
    // The picture the window shows: the frame between the bars when there are bars.
    Vector2Int size{last->Width(), last->Height()};
    const GameViewport& vp = lastViewport;
    // Bars are added only if the stored viewport still has the size of the pixels read, since the
    // row copy below takes vp.width as the row length of its source.
    if (!vp.Fills(lastDrawable) && vp.width == size.x && vp.height == size.y) {
        std::vector<Color32> shown(static_cast<size_t>(lastDrawable.x) * lastDrawable.y,
                                   Color32::From(kBarColor));
        // Copies row by row, as the two pictures differ in width. With a viewport 450 wide at x
        // 275, y 0 in a drawable 1000 wide, row 2 is read from pixel 900 and written at 2 * 1000 +
        // 275 = 2275.
        for (int row = 0; row < vp.height && vp.y + row < lastDrawable.y; ++row)
            std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(row) * vp.width, vp.width,
                        shown.begin() + static_cast<ptrdiff_t>(vp.y + row) * lastDrawable.x + vp.x);
        pixels = std::move(shown);
        size = lastDrawable;
    }
    auto tex = std::make_shared<Texture2D>(size.x, size.y, TextureFormat::RGBA32, false);
    tex->SetPixels32(pixels);
    tex->name = "Frame";
    return tex;
}

void GlRenderer::Render(Engine&) {
    auto start = std::chrono::steady_clock::now();
    // Keeps the finished frame's numbers readable in previousStats and starts this frame's from
    // their defaults, before the device is handed the same object to count into.
    previousStats = std::exchange(stats, {});
    // Without this, CaptureLastFrame would go on returning the window picture of an earlier frame.
    windowPicture.reset();
    device->BeginFrame(stats);

    Vector2Int drawable = window.DrawableSize();
    // A window reporting a zero size is treated as one pixel wide or high, so that what follows
    // works with a positive drawable.
    drawable.x = std::max(drawable.x, 1);
    drawable.y = std::max(drawable.y, 1);
    // The game is drawn in its portrait viewport of the window; the frame is the viewport's size.
    const GameViewport viewport = GameViewport::Fit(drawable);
    const Vector2Int size{viewport.width, viewport.height};
    // Cameras and canvases measure the screen through Screen; keep it the size of what is drawn.
    if (Screen::Width() != size.x || Screen::Height() != size.y)
        Screen::Set(size.x, size.y, window.Dpi());
    // The texture is reused between frames and replaced only when the viewport's size changes. The
    // device still holds the previous one as its last frame until SetLastFrame below.
    if (!screen || screen->Width() != size.x || screen->Height() != size.y) {
        screen = std::make_shared<RenderTexture>(size.x, size.y, 24);
        screen->name = "Frame";
    }

    // Collected once, before the cameras: DrawsBehind, RenderCamera and the overlay step all read
    // this one collection.
    frame->ui.Clear();
    UiFrame::CollectAll(frame->ui);

    auto cameras = Camera::allCameras();
    // The first camera drawing the whole frame with a clear makes a clear of its own unnecessary.
    bool covered = false;
    // Only the first camera that draws to the screen decides; cameras with their own target
    // texture are passed over. If that camera covers just the left half, or clears only depth,
    // covered stays false.
    for (Camera* cam : cameras)
        if (!cam->targetTexture) {
            covered = cam->rect == Rect{0, 0, 1, 1} && (cam->clearFlags == CameraClearFlags::SolidColor ||
                                                        cam->clearFlags == CameraClearFlags::Skybox);
            break;
        }
    if (!covered) {
        // The texture still holds the previous frame, which would show through wherever no camera
        // clears. This also gives a black picture when there are no cameras at all.
        device->BindTarget(*screen);
        device->Clear(true, Color::Black(), true);
    }
    // All links are worked out before any camera draws, because a camera's entry is also filled in
    // by those after it: stackedNext and canvasesLater are set from the upper camera's turn in the
    // loop.
    std::vector<CameraLinks> links(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i) {
        // StackBase stops at the nearest lower camera with render features, so three such cameras
        // in a stack form a chain: 1 on 0, and 2 on 1.
        if (std::optional<size_t> base = StackBase(cameras, i)) {
            links[i].stackedOn = cameras[*base];
            if (!links[*base].stackedNext)
                links[*base].stackedNext = cameras[i];
        }
        // Both sides are set together: the upper camera draws the canvases and the lower one
        // leaves them out. Setting just one would draw them twice or not at all.
        if (i > 0 && DrawsBehind(*cameras[i - 1], *cameras[i])) {
            links[i].behind = cameras[i - 1];
            links[i - 1].canvasesLater = true;
        }
    }
    for (size_t i = 0; i < cameras.size(); ++i) {
        ++stats.cameras;
        RenderCamera(*cameras[i], links[i]);
    }

    auto overlays = drawScreenCanvases ? frame->ui.Overlays() : std::vector<const UiCanvasDraw*>{};
    if (!overlays.empty()) {
        device->BindTarget(*screen);
        // One unit is one pixel, with the origin at the bottom left: in a 400 by 800 frame, the
        // point (200, 400) lands in the centre. The view stays the identity, so projection and
        // viewProjection are equal.
        CameraGlobals g;
        g.viewProjection =
            glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f);
        g.projection = g.viewProjection;
        g.inverseProjection = glm::inverse(g.projection);
        g.screenParams = {static_cast<float>(size.x), static_cast<float>(size.y), 1.0f / size.x,
                          1.0f / size.y};
        g.time = {Time::time(), Time::deltaTime(), std::sin(Time::time()), std::cos(Time::time())};
        device->SetGlobals(g, nullptr);
        for (const UiCanvasDraw* c : overlays)
            if (c->list)
                DrawUi(*c->list, false);
    }
    device->SetScissor(nullptr);
    device->MarkDrawn(*screen);
    device->SetLastFrame(screen);
    // Stored with the frame so that CaptureLastFrame places the bars as they were when it was
    // drawn, even if the window has been resized since.
    lastViewport = viewport;
    lastDrawable = drawable;
    // When nothing is presented, a pending captureWindow request stays set until a frame that is.
    if (present) {
        using Clock = std::chrono::steady_clock;
        auto since = [](Clock::time_point t) {
            return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
        };
        const auto presenting = Clock::now();
        device->PresentToWindow(*screen, viewport, drawable, kBarColor);
        if (overlay) {
            const auto drawing = Clock::now();
            overlay();
            stats.overlayMilliseconds = since(drawing);
        }
        // Read after the overlay, so that the picture includes it, and before the swap, after
        // which the back buffer's contents are undefined. The request is dropped even if the read
        // fails.
        if (captureWindow) {
            captureWindow = false;
            std::vector<Color32> pixels;
            if (device->ReadWindowPixels(drawable, pixels)) {
                windowPicture =
                    std::make_shared<Texture2D>(drawable.x, drawable.y, TextureFormat::RGBA32, false);
                windowPicture->SetPixels32(pixels);
                windowPicture->name = "Window";
            }
        }
        window.SwapBuffers();
        // Covers the copy to the window, any read-back and the swap, without the overlay: 5 ms in
        // all with 2 ms of overlay gives 3.
        stats.presentMilliseconds = since(presenting) - stats.overlayMilliseconds;
    }
    // Elapsed time since the top of Render, so it includes presenting and any wait inside
    // SwapBuffers.
    stats.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Finds the camera whose picture camera i continues: the nearest one below it with render
// features, on the same target and pixel rectangle. Camera i must have features itself and clear
// only depth, or it starts a picture of its own.
std::optional<size_t> GlRenderer::StackBase(const std::vector<Camera*>& cameras, size_t i) {
    const Camera& upper = *cameras[i];
    if (!upper.renderFeatures || upper.clearFlags != CameraClearFlags::Depth)
        return std::nullopt;
    // Tests k before lowering it, so the loop visits i - 1 down to 0 and, for i = 0, nothing,
    // without the unsigned index wrapping.
    for (size_t k = i; k-- > 0;) {
        const Camera& c = *cameras[k];
        if (c.targetTexture != upper.targetTexture || c.pixelRect() != upper.pixelRect())
            return std::nullopt;
        if (c.renderFeatures)
            return k;
        // A camera without features is stepped over if it keeps the colour below it. One that
        // clears colour hides everything lower, so the search ends there.
        if (c.clearFlags != CameraClearFlags::Depth && c.clearFlags != CameraClearFlags::Nothing)
            return std::nullopt;
    }
    return std::nullopt;
}

// True when the lower camera contributes nothing but canvases (empty culling mask, no features)
// and the upper one keeps its colour in the same area. The canvases can then be drawn during the
// upper camera's turn with the same picture.
bool GlRenderer::DrawsBehind(const Camera& lower, const Camera& upper) const {
    if (lower.cullingMask != 0 || lower.renderFeatures || upper.clearFlags != CameraClearFlags::Depth ||
        lower.targetTexture != upper.targetTexture || lower.pixelRect() != upper.pixelRect())
        return false;
    // Masks would leave their stencil marks for the upper camera, whose clear wiped them before.
    for (const UiCanvasDraw* c : frame->ui.ForCamera(lower))
        if (c->list)
            for (const UiDrawCommand& cmd : c->list->Commands())
                if (cmd.state.stencil.Enabled())
                    return false;
    return true;
}

// Builds the shader globals for a camera drawing into w by h pixels, both at least 1, as they are
// divided by. For 200 by 100, screenParams is (200, 100, 0.005, 0.01); the third clipPlanes value
// is 1 for an orthographic camera.
CameraGlobals GlRenderer::GlobalsFor(const Camera& cam, int w, int h) {
    CameraGlobals g;
    g.view = cam.worldToCameraMatrix();
    g.projection = cam.projectionMatrix();
    g.viewProjection = g.projection * g.view;
    g.inverseView = glm::inverse(g.view);
    g.inverseProjection = glm::inverse(g.projection);
    g.cameraPosition = cam.transform().Position();
    g.screenParams = {static_cast<float>(w), static_cast<float>(h), 1.0f / w, 1.0f / h};
    g.clipPlanes = {cam.nearClipPlane, cam.farClipPlane, cam.orthographic ? 1.0f : 0.0f, 0};
    g.time = {Time::time(), Time::deltaTime(), std::sin(Time::time()), std::cos(Time::time())};
    g.lightDirection = Light::SunDirection();
    // Intensity is multiplied in, so components can exceed 1: (1, 0.5, 0) at intensity 2 gives (2,
    // 1, 0). Without a sun the light is black.
    if (Light* sun = Light::Sun())
        g.lightColor = Vector3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
    else
        g.lightColor = {0, 0, 0};
    Color amb = RenderSettings::Ambient();
    g.ambientColor = {amb.r, amb.g, amb.b};
    return g;
}

// Draws the lower camera's canvases with that camera's matrices in the middle of the upper one's
// turn, then puts back the depth range, scissor and the upper camera's globals. Every canvas is
// depth-tested here, whatever its own depthTested says.
void GlRenderer::DrawCanvasesBehind(const Camera& lower, const CameraGlobals& own, int w, int h) {
    device->SetGlobals(GlobalsFor(lower, w, h), nullptr);
    // At the far plane, depth-tested: hidden wherever an opaque object is.
    device->SetDepthRange(1, 1);
    for (const UiCanvasDraw* c : frame->ui.ForCamera(lower))
        if (c->list)
            DrawUi(*c->list, true);
    // Left at (1, 1), everything drawn afterwards would land on the far plane and lose its depth
    // order.
    device->SetDepthRange(0, 1);
    device->SetScissor(nullptr);
    device->SetGlobals(own, nullptr);
}

// Draws one camera into its own texture or the shared frame. The order matters: the depth of the
// opaque objects hides what comes later, and passes run between the steps according to their
// event.
void GlRenderer::RenderCamera(Camera& cam, const CameraLinks& links) {
    std::shared_ptr<RenderTexture> target = cam.targetTexture ? cam.targetTexture : screen;
    device->BindTarget(*target);
    Rect px = cam.pixelRect();
    int x = static_cast<int>(std::lround(px.x)), y = static_cast<int>(std::lround(px.y));
    // At least one pixel, since GlobalsFor divides by both.
    int w = std::max(1, static_cast<int>(std::lround(px.width))),
        h = std::max(1, static_cast<int>(std::lround(px.height)));
    device->SetViewport(x, y, w, h);
    bool partial = x != 0 || y != 0 || w != target->Width() || h != target->Height();
    Rect scissor{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    // In OpenGL a clear ignores the viewport but obeys the scissor. Without this, a camera on the
    // right half of a split screen would wipe the left half too.
    device->SetScissor(partial ? &scissor : nullptr);
    switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        device->Clear(true, cam.backgroundColor, true);
        break;
    // Keeps the colour drawn by the cameras below, while their depth no longer hides this camera's
    // objects.
    case CameraClearFlags::Depth:
        device->Clear(false, {}, true);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    device->SetScissor(nullptr);

    const CameraGlobals g = GlobalsFor(cam, w, h);
    device->SetGlobals(g, nullptr);

    RenderingData data;
    data.camera = &cam;
    data.cameraType = cam.cameraType;
    data.cameraTargetDescriptor = {target->Width(), target->Height(), target->Format(),
                                   target->DepthBufferBits()};
    data.cameraColorTarget = target;
    data.stackedOn = links.stackedOn;
    data.stackedNext = links.stackedNext;
    PassQueue queue(target);
    if (cam.renderFeatures)
        pipeline.CollectPasses(queue, data);
    const bool passes = !queue.Passes().empty();
    // Runs the passes whose event lies after the first bound and up to and including the second.
    // The calls below share their bounds, so a pass at exactly BeforeRenderingOpaques runs in the
    // first call and not again in the second.
    auto runPasses = [&](RenderPassEvent after, RenderPassEvent upTo) {
        if (!passes)
            return;
        bool any = false;
        for (RenderPass* p : queue.Passes())
            any = any || (p->renderPassEvent > after && p->renderPassEvent <= upTo);
        if (!any)
            return;
        // The target is offered as depth source only while passes run. They may bind other targets
        // and viewports, so the camera's own are restored before its drawing goes on.
        device->SetGlobals(g, target.get());
        RenderPipeline::RunPasses(queue, *device, data, after, upTo);
        device->SetGlobals(g, nullptr);
        device->BindTarget(*target);
        device->SetViewport(x, y, w, h);
    };
    // Set before the passes are configured and kept until their cleanup, because a blit that names
    // no destination goes to this target.
    if (passes) {
        device->SetCameraTarget(target);
        RenderPipeline::ConfigurePasses(queue, *device, data);
        device->BindTarget(*target);
        device->SetViewport(x, y, w, h);
    }
    DrawPlan& plan = frame->plan;
    // Replaces the previous camera's plan; DrawTransparent reads the same one further down.
    plan.Build(cam);
    stats.renderersDrawn += plan.drawn;
    stats.renderersCulled += plan.culled;
    // The canvases of a camera under this one (the sky) go behind the opaque objects, so only the pixels
    // these leave uncovered are shaded; first where that would change the picture: passes that look at it
    // before the opaque objects, or opaque objects that blend.
    bool behindFirst = false;
    if (links.behind) {
        for (RenderPass* p : queue.Passes())
            behindFirst = behindFirst || p->renderPassEvent <= RenderPassEvent::BeforeRenderingOpaques;
        for (const MeshBatch& b : plan.opaque)
            behindFirst = behindFirst || Blends(b.material);
        for (const DrawItem& item : plan.opaqueSkinned)
            behindFirst = behindFirst || Blends(item.material);
        if (behindFirst)
            DrawCanvasesBehind(*links.behind, g, w, h);
    }
    runPasses(static_cast<RenderPassEvent>(0), RenderPassEvent::BeforeRenderingOpaques);

    for (const MeshBatch& b : plan.opaque)
        if (device->UseMaterial(b.material))
            device->DrawMesh(*b.mesh, b.instances);
    // Skinned meshes get a single identity instance, so their vertices must already be placed in
    // the world.
    const Matrix4x4 identity(1.0f);
    for (const DrawItem& item : plan.opaqueSkinned) {
        auto* smr = static_cast<SkinnedMeshRenderer*>(item.renderers[0]);
        if (device->UseMaterial(item.material))
            device->DrawMesh(*smr->SkinnedMesh(), std::span<const Matrix4x4>(&identity, 1));
    }
    // The usual case: opaque depth is in place, so covered pixels fail the test. The flag makes
    // sure the canvases are drawn in just one of the two places.
    if (links.behind && !behindFirst)
        DrawCanvasesBehind(*links.behind, g, w, h);
    runPasses(RenderPassEvent::BeforeRenderingOpaques, RenderPassEvent::BeforeRenderingTransparents);
    DrawTransparent(cam);
    runPasses(RenderPassEvent::BeforeRenderingTransparents, RenderPassEvent::AfterRenderingTransparents);

    // Left out when the next camera draws them as its background.
    if (!links.canvasesLater)
        for (const UiCanvasDraw* c : frame->ui.ForCamera(cam))
            if (c->list)
                DrawUi(*c->list, c->depthTested);
    device->SetScissor(nullptr);
    runPasses(RenderPassEvent::AfterRenderingTransparents, RenderPassEvent::AfterRendering);
    // Cleanup comes while the camera target is still set, and the temporaries are released after
    // it, once the passes are done with them.
    if (passes) {
        RenderPipeline::CleanupPasses(queue, *device);
        device->SetCameraTarget(nullptr);
    }
    device->ReleaseTemporaries();
    device->MarkDrawn(*target);
}

// Walks the plan's sorted list and merges only neighbours, because blending depends on the order.
// Meshes in the order A A B A therefore take three draws, not two. Each case moves i on by at
// least one item.
void GlRenderer::DrawTransparent(Camera& cam) {
    DrawPlan& plan = frame->plan;
    DynamicBuffer& buf = frame->dynamic;
    const Vector3 eye = cam.transform().Position();
    const Vector3 forward = cam.transform().Forward();
    const Vector3 right = cam.transform().Right(), up = cam.transform().Up();
    const auto& items = plan.transparent;
    for (size_t i = 0; i < items.size();) {
        const DrawItem& item = items[i];
        switch (item.kind) {
        case DrawItemKind::Mesh: {
            // Neighbours in the sorted order that share mesh and material go in one call.
            auto& inst = frame->instances;
            inst.clear();
            size_t j = i;
            while (j < items.size() && items[j].kind == DrawItemKind::Mesh && items[j].mesh == item.mesh &&
                   items[j].material == item.material)
                inst.push_back(items[j++].matrix);
            if (device->UseMaterial(item.material))
                device->DrawMesh(*item.mesh, inst);
            i = j;
            break;
        }
        case DrawItemKind::SkinnedMesh: {
            auto* smr = static_cast<SkinnedMeshRenderer*>(item.renderers[0]);
            const Matrix4x4 identity(1.0f);
            if (device->UseMaterial(item.material))
                device->DrawMesh(*smr->SkinnedMesh(), std::span<const Matrix4x4>(&identity, 1));
            ++i;
            break;
        }
        // A run of sprites shares one draw when material and texture match; different sprites on
        // one texture still merge, as the texture is compared and not the sprite. Each item's
        // renderer must have a sprite.
        case DrawItemKind::Sprite: {
            buf.Clear();
            auto* first = static_cast<SpriteRenderer*>(item.renderers[0]);
            const Texture2D* tex = first->sprite->GetTexture().get();
            size_t j = i;
            while (j < items.size() && items[j].kind == DrawItemKind::Sprite &&
                   items[j].material == item.material &&
                   static_cast<SpriteRenderer*>(items[j].renderers[0])->sprite->GetTexture().get() == tex)
                AppendSprite(*static_cast<SpriteRenderer*>(items[j++].renderers[0]), buf);
            if (device->UseMaterial(item.material, tex))
                device->DrawDynamic(buf.vertices, buf.indices);
            i = j;
            break;
        }
        case DrawItemKind::Particles: {
            buf.Clear();
            // Sorting is asked for only with alpha blending, whose result depends on the order in
            // which particles are drawn.
            bool sort = item.material->shader() && item.material->shader()->blend == BlendMode::Alpha;
            for (RendererComponent* r : item.renderers)
                AppendParticles(*static_cast<ParticleSystem*>(r), right, up, eye, forward, sort, buf);
            if (device->UseMaterial(item.material))
                device->DrawDynamic(buf.vertices, buf.indices);
            ++i;
            break;
        }
        // The item's trails go into one buffer and one draw; they need the eye position alone, not
        // the camera's axes.
        case DrawItemKind::Trails: {
            buf.Clear();
            for (RendererComponent* r : item.renderers)
                AppendTrail(*static_cast<TrailRenderer*>(r), eye, buf);
            if (device->UseMaterial(item.material))
                device->DrawDynamic(buf.vertices, buf.indices);
            ++i;
            break;
        }
        }
    }
}

// Uploads the whole list once, then draws a range of its indices per command, in list order so
// that later elements cover earlier ones. Overwrites the shared dynamic buffer.
void GlRenderer::DrawUi(const UiDrawList& list, bool depthTested) {
    if (list.Empty())
        return;
    DynamicBuffer& buf = frame->dynamic;
    buf.Clear();
    AppendUi(list, buf);
    device->UploadDynamic(buf.vertices, buf.indices);
    auto mode = depthTested ? GlDevice::Mode::UiInCamera : GlDevice::Mode::UiOverlay;
    for (const UiDrawCommand& cmd : list.Commands()) {
        // Commands without a texture use the white one, so the draw still has a main texture.
        const Texture* tex = cmd.state.texture ? cmd.state.texture.get() : Texture2D::White().get();
        // A command that cannot be drawn is skipped without ending the list, and does not count as
        // a draw call.
        if (!device->UseMaterial(cmd.state.material.get(), tex, mode, &cmd.state.stencil))
            continue;
        // Set for every command: passing null removes the clip left by the one before.
        device->SetScissor(cmd.state.clip ? &cmd.state.clipRect : nullptr);
        device->DrawDynamicRange(cmd.firstIndex, cmd.indexCount);
        ++stats.uiDrawCalls;
    }
    device->SetScissor(nullptr);
}

} // namespace ec
