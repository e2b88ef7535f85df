/*
 * Circulates cars between the roads and a pool. Awake links each road to this controller, Update
 * times the spawns, and Spawn takes a car for each usable road; a car reaching its end point comes
 * back through its road to AddCarToPool.
 */
#include "prototypes/traffic/TrafficController.h"

#include "Random.h"
#include "prototypes/traffic/TrafficRoad.h"
#include "toolkit/CoroutineActions.h"

#include <algorithm>

namespace ec {

namespace {
constexpr float kSpawnGuard = 0.5f;
constexpr int kCarKinds = 4;
} // namespace

void TrafficController::Awake() {
    for (auto& road : trafficRoads)
        if (road)
            road->trafficController = this;
    t = timeBetweenSpawn; // the first cars leave on the first frame
}

void TrafficController::Update() {
    t += Time::deltaTime();
    // Time keeps adding up while the guard is set, so with an interval of 0.2 the next spawn comes
    // as soon as the guard clears.
    if (t >= timeBetweenSpawn && !isSpawn) {
        isSpawn = true;
        Spawn();
        t = 0;
    }
}

void TrafficController::Spawn() {
    // The delayed action may run after the controller is gone, so it holds a Ref and tests it.
    Ref<TrafficController> self(*this);
    CoroutineActions::ExecuteAction(kSpawnGuard, [self] {
        if (self)
            self->isSpawn = false;
    });
    for (auto& road : trafficRoads) {
        if (!road || !road->startPoint)
            continue;
        // The cast relies on CarType running from 0 to 3 without gaps, matching kCarKinds.
        const auto kind = static_cast<CarType>(Random::Range(0, kCarKinds));
        if (Car* car = TakeCar(kind))
            car->StartMoving(*road, *road->startPoint, movementSpeed);
    }
}

Car* TrafficController::TakeCar(CarType kind) {
    auto parked = std::find_if(carsPool.begin(), carsPool.end(),
                               [kind](const Ref<Car>& car) { return car && car->TypeOfCar() == kind; });
    if (parked != carsPool.end()) {
        Car* car = parked->Get();
        // Removed from the pool before it is handed out, so that two roads cannot get the same
        // car.
        carsPool.erase(parked);
        return car;
    }
    for (auto& prefab : carPrefabs) {
        const Car* original = prefab ? prefab->GetComponent<Car>() : nullptr;
        if (!original || original->TypeOfCar() != kind)
            continue;
        Transform& container = *carsContainer;
        GameObject& copy = Instantiate(*prefab, container.Position(), container.Rotation(), &container);
        return copy.GetComponent<Car>();
    }
    return nullptr;
}

void TrafficController::AddCarToPool(Car& car) {
    car.gameObject().SetActive(false);
    carsPool.emplace_back(car);
}

} // namespace ec
