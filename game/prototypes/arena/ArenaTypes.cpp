/*
 * Each component class here appears twice, in an EC_DEFINE_TYPE line and in a Register call, and a
 * new arena component needs both. RegisterArenaTypes has to run before scene data that names these
 * types is read.
 */
#include "prototypes/arena/ArenaTypes.h"

#include "TypeBuilder.h"
#include "prototypes/arena/ArenaDriver.h"
#include "prototypes/arena/EnemyBase.h"
#include "prototypes/arena/EnemyCreator.h"
#include "prototypes/arena/EnvironmentCreator.h"
#include "prototypes/arena/FirstPersonPlayer.h"
#include "prototypes/arena/FirstPersonPlayerCreator.h"

namespace ec {

EC_DEFINE_TYPE(ArenaDriver)
EC_DEFINE_TYPE(EnemyBase)
EC_DEFINE_TYPE(EnemyCreator)
EC_DEFINE_TYPE(EnvironmentCreator)
EC_DEFINE_TYPE(FirstPersonPlayer)
EC_DEFINE_TYPE(FirstPersonPlayerCreator)

void RegisterArenaTypes() {
    TypeRegistry::Register<ArenaDriver>();
    TypeRegistry::Register<EnemyBase>();
    TypeRegistry::Register<EnemyCreator>();
    TypeRegistry::Register<EnvironmentCreator>();
    TypeRegistry::Register<FirstPersonPlayer>();
    TypeRegistry::Register<FirstPersonPlayerCreator>();
}

} // namespace ec
