#pragma once
// The interface's component types (panels, widgets, layout pieces) and the toolkit services that come
// with it (the scene collector, the tap spawner, the swipe listener), registered by name for scene data
// and the --debug switches; and installs the upgrade system's link to the upgrades panel of the UI
// manager, so it is called before the game scene loads.

namespace ec {

void RegisterInterfaceTypes();

} // namespace ec
