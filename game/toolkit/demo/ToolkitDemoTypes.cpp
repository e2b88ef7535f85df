/*
 * Defines the runtime type of each demonstration behaviour and registers them all in one call. A
 * new behaviour needs both its EC_DEFINE_TYPE line and its Register line here.
 */
#include "toolkit/demo/ToolkitDemoTypes.h"

#include "TypeBuilder.h"
#include "toolkit/demo/AnimationCycler.h"
#include "toolkit/demo/CoinSpawner.h"
#include "toolkit/demo/MoveLoop.h"
#include "toolkit/demo/PathWanderer.h"
#include "toolkit/demo/SceneStartCalls.h"

namespace ec {

EC_DEFINE_TYPE(AnimationCycler)
EC_DEFINE_TYPE(CoinSpawner)
EC_DEFINE_TYPE(MoveLoop)
EC_DEFINE_TYPE(PathWanderer)
EC_DEFINE_TYPE(SceneStartCalls)

void RegisterToolkitDemoTypes() {
    TypeRegistry::Register<AnimationCycler>();
    TypeRegistry::Register<CoinSpawner>();
    TypeRegistry::Register<MoveLoop>();
    TypeRegistry::Register<PathWanderer>();
    TypeRegistry::Register<SceneStartCalls>();
}

} // namespace ec
