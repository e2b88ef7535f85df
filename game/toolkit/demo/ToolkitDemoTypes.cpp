#include "toolkit/demo/ToolkitDemoTypes.h"

#include "toolkit/demo/AnimationCycler.h"
#include "toolkit/demo/CoinSpawner.h"
#include "toolkit/demo/MoveLoop.h"
#include "toolkit/demo/PathWanderer.h"
#include "toolkit/demo/SceneStartCalls.h"

namespace ec {

void RegisterToolkitDemoTypes() {
    TypeRegistry::Register<AnimationCycler>();
    TypeRegistry::Register<CoinSpawner>();
    TypeRegistry::Register<MoveLoop>();
    TypeRegistry::Register<PathWanderer>();
    TypeRegistry::Register<SceneStartCalls>();
}

} // namespace ec
