#pragma once
// The physics demonstrations' component types, registered by name for scene data.

namespace ec {

void RegisterPhysicsDemoTypes();

} // namespace ec
