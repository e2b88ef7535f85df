#pragma once
// The camera and effects component types (camera shake and captures, effects, the background and the
// brightness changer) registered by name for scene data and the --debug switches, and the loader of the
// atmospheric fog feature's asset files. The camera mover is registered with the race's types.

namespace ec {

void RegisterCameraTypes();

} // namespace ec
