#pragma once
// FrameStats: what the renderer did in its last frame (for benchmarks, the developer overlay and tests).

#include <cstdint>

namespace ec {

struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;      // every draw submitted (instanced groups count once)
    int renderersDrawn = 0; // renderers after culling
    int renderersCulled = 0;
    int passes = 0; // full-screen passes run
    int uiDrawCalls = 0;
    int64_t triangles = 0;
    double cpuMilliseconds = 0;     // time spent in Render, on the CPU side, the two below included
    double presentMilliseconds = 0; // showing the frame in the window (waiting for vsync included)
    double overlayMilliseconds = 0; // drawing the overlay over it (the editor's panels)
};

} // namespace ec
