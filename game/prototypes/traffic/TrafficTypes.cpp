#include "prototypes/traffic/TrafficTypes.h"

#include "prototypes/traffic/Car.h"
#include "prototypes/traffic/TrafficController.h"
#include "prototypes/traffic/TrafficRoad.h"

namespace ec {

void RegisterTrafficTypes() {
    TypeRegistry::Register<Car>();
    TypeRegistry::Register<TrafficController>();
    TypeRegistry::Register<TrafficRoad>();
}

} // namespace ec
