/*
 * Counts frames and resets the statistics without drawing anything.
 */
#include "NullRenderer.h"

namespace ec {

void NullRenderer::Render(Engine&) {
    ++frames;
    stats = {};
}

} // namespace ec
