#pragma once
// The runtime toolkit's component types, registered by name for scene data and the --debug switches.

namespace ec {

void RegisterToolkitTypes();

} // namespace ec
