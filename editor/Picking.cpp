/*
 * Finds the object a view ray meets first by testing the ray against the bounds of each enabled
 * renderer in the loaded scenes and keeping the smallest entry distance.
 */
#include "Picking.h"

#include "RendererComponent.h"

#include <limits>

namespace ec {

std::optional<float> RayEntersBounds(const Ray& ray, const Bounds& box) {
    // The slab test: the part of the ray inside each pair of planes, intersected.
    float near = 0, far = std::numeric_limits<float>::infinity();
    const Vector3 lo = box.Min(), hi = box.Max();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        // A ray parallel to this pair of planes never crosses them, so the origin alone decides;
        // dividing by d here would give infinity or NaN.
        if (d == 0) {
            if (o < lo[axis] || o > hi[axis])
                return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        // With slabs entered at 2 and 3 and left at 5 and 4, near ends at 3 and far at 4: a hit at
        // 3. Starting near at 0 drops boxes behind the origin.
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far)
            return std::nullopt;
    }
    return near;
}

GameObject* PickObject(Engine& engine, const Ray& ray) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Scene* scene : engine.LoadedScenes())
        scene->ForEachObject(
            [&](GameObject& go) {
                for (auto* renderer : go.GetComponents<RendererComponent>()) {
                    if (!renderer->IsEnabled())
                        continue;
                    auto distance = RayEntersBounds(ray, renderer->bounds());
                    if (distance && *distance < bestDistance) {
                        bestDistance = *distance;
                        best = &go;
                    }
                }
            },
            false);
    return best;
}

} // namespace ec
