#pragma once
// TrafficController: sends one car down each of its roads every timeBetweenSpawn seconds, the first ones on
// the first frame. Each car is of a kind drawn uniformly among the four; a parked car of that kind is reused
// before a new copy of the kind's first template is made under carsContainer. A spawn blocks the next one
// for 0.5 seconds, so intervals shorter than that wait for the guard.

#include "Engine.h"
#include "prototypes/traffic/Car.h"

#include <vector>

namespace ec {

class TrafficRoad;

class TrafficController : public Behaviour {
    EC_COMPONENT(TrafficController, Behaviour)

    Ref<Transform> carsContainer;
    float movementSpeed = 5;
    float timeBetweenSpawn = 3;
    std::vector<Ref<GameObject>> carPrefabs; // templates carrying a Car
    std::vector<Ref<TrafficRoad>> trafficRoads;
    std::vector<Ref<Car>> carsPool; // parked cars, oldest first
    float t = 0;
    bool isSpawn = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("carsContainer", carsContainer);
        v.Field("movementSpeed", movementSpeed);
        v.Field("timeBetweenSpawn", timeBetweenSpawn);
        v.Field("carPrefabs", carPrefabs);
        v.Field("trafficRoads", trafficRoads);
    }

    // Switches the car off and keeps it for reuse.
    void AddCarToPool(Car& car);

protected:
    void Awake() override;
    void Update() override;

private:
    void Spawn();
    // The first parked car of the kind, taken out of the pool, or else a new copy; null when the kind has
    // no template.
    Car* TakeCar(CarType kind);
};

} // namespace ec
