#pragma once
// Picking in the 3D view: the object whose drawn bounds a ray from the camera meets first.

#include "Bounds.h"
#include "Engine.h"
#include "Ray.h"

#include <optional>

namespace ec {

// The distance along the ray to where it enters the box (0 when it starts inside), or none.
std::optional<float> RayEntersBounds(const Ray& ray, const Bounds& box);
// The active object of the loaded scenes with an enabled renderer whose world bounds the ray meets
// nearest; null when it meets none.
GameObject* PickObject(Engine& engine, const Ray& ray);

} // namespace ec
