#pragma once
// TrafficRoad: a lane of the background traffic, from a start point (whose forward direction the cars
// drive along) to an end point where they park. The controller hands itself to every road on creation.

#include "Engine.h"

namespace ec {

class Car;
class TrafficController;

class TrafficRoad : public Behaviour {
    EC_COMPONENT(TrafficRoad, Behaviour)

    Ref<Transform> startPoint;
    Ref<Transform> endPoint;
    Ref<TrafficController> trafficController; // set by the controller

    template <class V>
    void Reflect(V& v) {
        v.Field("startPoint", startPoint);
        v.Field("endPoint", endPoint);
    }

    // Parks the car with this road's controller.
    void AddCarToPool(Car& car);
};

} // namespace ec
