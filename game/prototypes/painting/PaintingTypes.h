#pragma once
// The painting module's component types, registered by name for scene data.

namespace ec {

void RegisterPaintingTypes();

} // namespace ec
