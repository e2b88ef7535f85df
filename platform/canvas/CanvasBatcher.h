#pragma once
// CanvasBatcher: turns a root canvas into a draw list: lays it out, walks its active tree in drawing
// order (parents before children, siblings in order) and lets each enabled graphic add its triangles with
// its state. A mask's graphic raises the stencil where its shape is (drawn or not, as the mask says); the
// graphics below it draw where the stencil matches their depth of masks (or as their material's
// "_StencilComp" asks), and the mask lowers the stencil again after its children. Subtrees that are
// inactive, scaled to zero or fully transparent through a canvas group are skipped. Collect adds every
// active root canvas to the renderer's interface frame: overlays as overlays, camera-mode and world-space
// canvases with their camera.

#include "UiDrawList.h"
#include "UiFrame.h"

namespace ec {

class Canvas;

class CanvasBatcher {
public:
    static void Build(Canvas& canvas, UiDrawList& list);
    static void Collect(UiFrame& frame);
    // Registers Collect as a source of the renderer's interface frames (once per process).
    static void InstallUiSource();
};

} // namespace ec
