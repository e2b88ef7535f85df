#pragma once
// Registers the component types and asset loaders of every module, platform and game, in one place: the
// executable, the test fixtures of whole scenes and the benchmarks all call it, so a new module is
// registered once (the scene loader creates components by type name).

namespace ec {

void RegisterAllTypes();

} // namespace ec
