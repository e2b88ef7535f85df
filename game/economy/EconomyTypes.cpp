#include "economy/EconomyTypes.h"

#include "economy/MainData.h"
#include "economy/TimeManager.h"
#include "economy/UpgradeSystem.h"

namespace ec {

void RegisterEconomyTypes() {
    TypeRegistry::Register<MainData>();
    TypeRegistry::Register<UpgradeSystem>();
    TypeRegistry::Register<TimeManager>();
}

} // namespace ec
