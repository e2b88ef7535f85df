#pragma once

namespace ec {

// Registers the character rig tools' component types.
void RegisterRigTypes();

} // namespace ec
