#pragma once
// The advertising and analytics component types, registered by name for scene data and --debug.

namespace ec {

void RegisterAdsTypes();

} // namespace ec
