#pragma once
// The first-person arena's component types, registered by name for scene data.

namespace ec {

void RegisterArenaTypes();

} // namespace ec
