#pragma once
// The merchant scene's component types, registered by name for scene data.

namespace ec {

void RegisterMerchantsTypes();

} // namespace ec
