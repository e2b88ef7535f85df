/*
 * Passes an arrived car on to the controller that owns the pool.
 */
#include "prototypes/traffic/TrafficRoad.h"

#include "prototypes/traffic/TrafficController.h"

namespace ec {

void TrafficRoad::AddCarToPool(Car& car) {
    trafficController->AddCarToPool(car);
}

} // namespace ec
