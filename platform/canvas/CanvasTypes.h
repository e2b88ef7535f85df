#pragma once
// Registers the component types of the interface canvas by name (for scene data), the sprite and font
// asset loaders, and the canvas's source of interface drawing for the renderer. Call once at start-up.

namespace ec {

void RegisterCanvasTypes();

} // namespace ec
