#pragma once
// Registers the physics module's component types (and the TriangleMesh asset loader) by name, for scene
// data and Instantiate. The app and the tests call it once at start-up.

namespace ec {

void RegisterPhysicsTypes();

} // namespace ec
