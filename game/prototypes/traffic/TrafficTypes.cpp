/*
 * Defines the traffic component types and registers them when RegisterTrafficTypes is called.
 */
#include "prototypes/traffic/TrafficTypes.h"

#include "TypeBuilder.h"
#include "prototypes/traffic/Car.h"
#include "prototypes/traffic/TrafficController.h"
#include "prototypes/traffic/TrafficRoad.h"

namespace ec {

// A type added here needs its Register call below as well.
EC_DEFINE_TYPE(Car)
EC_DEFINE_TYPE(TrafficController)
EC_DEFINE_TYPE(TrafficRoad)

void RegisterTrafficTypes() {
    TypeRegistry::Register<Car>();
    TypeRegistry::Register<TrafficController>();
    TypeRegistry::Register<TrafficRoad>();
}

} // namespace ec
