#pragma once
// The behaviours of the toolkit's demonstration scene (scenes/Toolkit.json), registered by name.

namespace ec {

void RegisterToolkitDemoTypes();

} // namespace ec
