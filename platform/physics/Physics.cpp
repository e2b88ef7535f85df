/*
 * Holds the process-wide settings and turns each call into work on the worlds of the loaded
 * scenes. A setter stores its value first and then tells the existing worlds through ForEachWorld;
 * a world made later reads the stored value itself. The Raycast overloads all end in the one that
 * checks the ray once and asks each world in turn for a nearer hit. Without a current engine the
 * settings are still stored, and a query finds nothing.
 */
#include "Physics.h"

#include "Engine.h"
#include "Log.h"
#include "PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace ec {

// Bit b of row a says whether layers a and b collide. The matrix is kept symmetric, so
// LayersCollide may read a pair in either order: ignoring 3 and 5 clears bit 5 of row 3 and bit 3
// of row 5.
uint32_t Physics::collisionMasks[32] = {
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers};

namespace {

struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
};

// A function-local static is made at its first use, so the settings can be read even while other
// statics are being initialised.
Settings& Current() {
    static Settings settings;
    return settings;
}

template <class Fn>
void ForEachWorld(Fn&& fn) {
    if (!Engine::HasCurrent())
        return;
    for (Scene* s : Engine::Current().LoadedScenes())
        if (auto* w = s->FindSystem<PhysicsWorld>())
            fn(*w);
}

// The direction as a unit vector, or false (with an error for non-finite input) when nothing can be cast.
bool PrepareRay(Vector3 origin, Vector3& direction, float maxDistance) {
    if (!Vec3::IsFinite(origin) || !Vec3::IsFinite(direction)) {
        Log::Errorf(
            "Physics.Raycast: the origin ({}, {}, {}) and the direction ({}, {}, {}) must be finite; nothing "
            "was cast",
            origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
        return false;
    }
    if (std::isnan(maxDistance)) {
        Log::Error("Physics.Raycast: maxDistance is not a number; nothing was cast");
        return false;
    }
    float length = glm::length(direction);
    // An infinite maxDistance passes, while a zero or negative one, or a direction without length,
    // gives no hit and no error. Dividing by the length makes hit distances world units: (0, 0, 5)
    // becomes (0, 0, 1).
    if (length < 1e-12f || maxDistance <= 0)
        return false;
    direction /= length;
    return true;
}

} // namespace

Vector3 Physics::Gravity() {
    return Current().gravity;
}

void Physics::SetGravity(Vector3 gravity) {
    if (!Vec3::IsFinite(gravity)) {
        Log::Errorf("Physics.gravity must be finite, got ({}, {}, {}); refused", gravity.x, gravity.y,
                    gravity.z);
        return;
    }
    Current().gravity = gravity;
    ForEachWorld([&](PhysicsWorld& w) { w.SetGravity(gravity); });
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Errorf("Physics.IgnoreLayerCollision: layers must be within 0..31, got {} and {}", layer1,
                    layer2);
        return;
    }
    auto set = [&](int a, int b) {
        if (ignore)
            collisionMasks[a] &= ~(1u << b);
        else
            collisionMasks[a] |= 1u << b;
    };
    set(layer1, layer2);
    set(layer2, layer1);
    // Pairs that already overlap were filtered under the old matrix, so each world has to put its
    // objects through the filter again.
    ForEachWorld([](PhysicsWorld& w) { w.RefreshLayerFilter(); });
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !LayersCollide(layer1, layer2);
}

bool Physics::QueriesHitTriggers() {
    return Current().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    Current().queriesHitTriggers = value;
}

void Physics::ResetSettings() {
    Current() = Settings{};
    bool changed = false;
    for (uint32_t& m : collisionMasks) {
        // Refiltering every object is needed only if some row differed from the default.
        changed = changed || m != kAllLayers;
        m = kAllLayers;
    }
    ForEachWorld([&](PhysicsWorld& w) {
        w.SetGravity(Current().gravity);
        if (changed)
            w.RefreshLayerFilter();
    });
}

void Physics::SyncTransforms() {
    ForEachWorld([](PhysicsWorld& w) { w.SyncTransforms(); });
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit) {
    if (!PrepareRay(origin, direction, maxDistance))
        return false;
    bool found = false;
    ForEachWorld([&](PhysicsWorld& w) {
        RaycastHit h;
        // Once something is hit, its distance is the limit for the remaining worlds. The local `h`
        // keeps a farther or failed cast from overwriting `hit`, so the caller's hit stays
        // unchanged when the result is false.
        if (w.Raycast(origin, direction, found ? hit.distance : maxDistance, layerMask, QueriesHitTriggers(),
                      h) &&
            (!found || h.distance < hit.distance)) {
            hit = h;
            found = true;
        }
    });
    return found;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    if (!PrepareRay(origin, direction, maxDistance))
        return hits;
    ForEachWorld([&](PhysicsWorld& w) {
        w.RaycastAll(origin, direction, maxDistance, layerMask, QueriesHitTriggers(), hits);
    });
    // Hits arrive world by world, so they are sorted across worlds here; equal distances keep the
    // order in which they were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
}

} // namespace ec
