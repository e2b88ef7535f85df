#pragma once
// The race's component types (game flow, carts, stages, race animation, the camera mover, the built-in
// player), registered by name for scene data and the --debug switches.

namespace ec {

void RegisterRaceTypes();

} // namespace ec
