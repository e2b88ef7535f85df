#pragma once
// The sound board's component type, registered by name for scene data.

namespace ec {

void RegisterSoundTypes();

} // namespace ec
