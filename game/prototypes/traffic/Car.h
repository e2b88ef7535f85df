#pragma once
// Car: one car of the background traffic. Started on a road by the traffic controller, it drives straight
// along its own forward direction and parks itself (switched off, back in the controller's pool) once it
// comes within 0.1 units of its road's end point.

#include "Engine.h"

#include <array>
#include <utility>

namespace ec {

class TrafficRoad;

enum class CarType { Car_1 = 0, Car_2 = 1, Car_3 = 2, Car_4 = 3 };

template <>
struct EnumNames<CarType> {
    static constexpr std::array<std::pair<int, const char*>, 4> values{
        {{0, "Car_1"}, {1, "Car_2"}, {2, "Car_3"}, {3, "Car_4"}}};
};

class Car : public Behaviour {
    EC_COMPONENT(Car, Behaviour)

    CarType carType = CarType::Car_1;
    // World units per second; 0 takes the controller's speed when the car is first started.
    float movementSpeed = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("carType", carType);
        v.Field("movementSpeed", movementSpeed);
    }

    // Switches the car on at the start point's pose, on that road.
    void StartMoving(TrafficRoad& road, const Transform& startPoint, float controllerSpeed);

    CarType TypeOfCar() const { return carType; }
    // The road's end point; empty while the car has no road.
    Ref<Transform> targetPoint() const;
    Vector3 movemendDirection() const;
    Ref<TrafficRoad> Road() const { return trafficRoad; }

protected:
    void Awake() override;
    void Update() override;

private:
    // The car's own node, cached on creation; it hides Component::transform() inside this class.
    Ref<Transform> transform;
    Ref<TrafficRoad> trafficRoad;
};

} // namespace ec
