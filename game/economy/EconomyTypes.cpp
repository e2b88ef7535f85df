/*
 * Defines the type data of three economy components and enters them in the type registry when
 * RegisterEconomyTypes is called.
 */
#include "economy/EconomyTypes.h"

#include "TypeBuilder.h"
#include "economy/MainData.h"
#include "economy/TimeManager.h"
#include "economy/UpgradeSystem.h"

namespace ec {

EC_DEFINE_TYPE(MainData)
EC_DEFINE_TYPE(TimeManager)
EC_DEFINE_TYPE(UpgradeSystem)

void RegisterEconomyTypes() {
    TypeRegistry::Register<MainData>();
    TypeRegistry::Register<UpgradeSystem>();
    TypeRegistry::Register<TimeManager>();
}

} // namespace ec
