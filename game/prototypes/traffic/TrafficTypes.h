#pragma once
// The road traffic's component types, registered by name for scene data.

namespace ec {

void RegisterTrafficTypes();

} // namespace ec
