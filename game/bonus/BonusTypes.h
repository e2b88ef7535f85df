#pragma once
// The bonus features' component types, registered by name for scene data; also hooks the timed bonuses'
// key deletion into the progress reset (once per process).

namespace ec {

void RegisterBonusTypes();

} // namespace ec
