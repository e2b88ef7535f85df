#include "prototypes/traffic/Car.h"

#include "prototypes/traffic/TrafficRoad.h"

namespace ec {

namespace {
constexpr float kParkDistance = 0.1f;

// Distance from p to the segment a..b.
float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float lengthSq = glm::dot(ab, ab);
    const float t = lengthSq > 0 ? Mathf::Clamp01(glm::dot(p - a, ab) / lengthSq) : 0.0f;
    return Vec3::Distance(p, a + ab * t);
}
} // namespace

void Car::Awake() {
    transform = &Component::transform();
}

void Car::StartMoving(TrafficRoad& road, const Transform& startPoint, float controllerSpeed) {
    gameObject().SetActive(true);
    trafficRoad = &road;
    transform->SetPositionAndRotation(startPoint.Position(), startPoint.Rotation());
    if (movementSpeed == 0)
        movementSpeed = controllerSpeed;
}

Ref<Transform> Car::targetPoint() const {
    return trafficRoad ? trafficRoad->endPoint : Ref<Transform>{};
}

Vector3 Car::movemendDirection() const {
    return transform->Forward();
}

void Car::Update() {
    const Vector3 from = transform->Position();
    const Vector3 to = from + movemendDirection() * movementSpeed * Time::deltaTime();
    transform->SetPosition(to);
    Ref<Transform> end = targetPoint();
    if (!end)
        return;
    // The whole step is checked, not only where it ends: a fast car covers more than the parking
    // distance in one frame and would otherwise drive past its end point for ever.
    if (DistanceToSegment(end->Position(), from, to) < kParkDistance)
        trafficRoad->AddCarToPool(*this);
}

} // namespace ec
