#pragma once
// Physics: the process-wide physics settings and the scene queries. Settings: gravity (default
// (0, -9.81, 0)), the layer collision matrix (every pair of the 32 layers collides until told to ignore),
// and whether queries hit trigger colliders (default true). Queries cast into the world of every loaded
// scene and report the nearest hit, or every hit sorted by distance. A layer mask has bit n set for
// layer n (LayerMask::GetMask builds one from names); the default mask leaves out "Ignore Raycast".
// A ray that starts inside a collider does not hit that collider.

#include "Math.h"
#include "Ray.h"
#include "RaycastHit.h"

#include <cstdint>
#include <vector>

namespace ec {

class Physics {
public:
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Back to the defaults above (tests call it so that one test's settings never reach the next).
    static void ResetSettings();
    // Makes the worlds take the current transform poses now instead of at the next step.
    static void SyncTransforms();

    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = kDefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, uint32_t layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = Mathf::Infinity,
                                              uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              uint32_t layerMask = kDefaultRaycastLayers);

    // Used by the worlds' pair filter.
    static bool LayersCollide(int layer1, int layer2) {
        return layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31 ||
               ((collisionMasks[layer1] >> layer2) & 1u) != 0;
    }

private:
    static uint32_t collisionMasks[32];
};

} // namespace ec
