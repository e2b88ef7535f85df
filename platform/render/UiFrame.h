#pragma once
// UiFrame: the 2D drawing handed to the renderer for one frame. Before drawing a frame the renderer asks
// every registered UI source (the canvas module registers one) to add its canvases; each canvas brings a
// draw list and says how it is drawn:
//   - Overlay: over everything, after all cameras, in ascending sorting order (then in the order added);
//   - ByCamera: in that camera's image after its scene and its full-screen passes (so the fog does not
//     cover the interface), in ascending sorting order per camera; depth-tested against the scene when it
//     stands in the world (a world-space canvas), over the whole scene of its camera when it is the
//     screen's interface drawn by that camera (a canvas in camera mode: what later cameras draw, such as
//     effects meant to fly in front of the interface, still comes over it).
// The draw lists are the sources' own and must stay untouched until the frame is drawn (the call to the
// renderer's Render returns). The null renderer asks no source.

#include "Ref.h"
#include "UiDrawList.h"

#include <functional>
#include <vector>

namespace ec {

class Camera;

enum class UiDrawMode { Overlay = 0, ByCamera = 1 };

struct UiCanvasDraw {
    UiDrawMode mode = UiDrawMode::Overlay;
    Ref<Camera> camera; // ByCamera only
    int sortingOrder = 0;
    const UiDrawList* list = nullptr;
    bool depthTested = true; // ByCamera only
};

class UiFrame {
public:
    void AddOverlay(const UiDrawList& list, int sortingOrder = 0);
    void AddForCamera(Camera& camera, const UiDrawList& list, int sortingOrder = 0, bool depthTested = true);

    // Overlay canvases in drawing order.
    std::vector<const UiCanvasDraw*> Overlays() const;
    // The canvases drawn by this camera, in drawing order.
    std::vector<const UiCanvasDraw*> ForCamera(const Camera& camera) const;
    const std::vector<UiCanvasDraw>& All() const { return canvases; }
    void Clear() { canvases.clear(); }

    // ---- sources ------------------------------------------------------------------------------------------
    using Source = std::function<void(UiFrame&)>;
    // Registers a source for every renderer of the process; returns an id for RemoveSource.
    static int AddSource(Source source);
    static void RemoveSource(int id);
    // Fills a frame from every source, in the order they were added.
    static void CollectAll(UiFrame& frame);

private:
    std::vector<UiCanvasDraw> canvases;
};

} // namespace ec
