#pragma once
// Geometry built on the CPU every frame for the batched kinds (particles, trails, sprites, interface
// lists), in the vertex format of the GL backend. Internal to render.

#include "GlDevice.h"

#include <vector>

namespace ec {

class ParticleSystem;
class TrailRenderer;
class SpriteRenderer;
class UiDrawList;

struct DynamicBuffer {
    std::vector<GlVertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// Camera-facing quads, back to front along forward when sort is set.
void AppendParticles(const ParticleSystem& ps, Vector3 right, Vector3 up, Vector3 eye, Vector3 forward,
                     bool sort, DynamicBuffer& out);
void AppendTrail(const TrailRenderer& trail, Vector3 eye, DynamicBuffer& out);
void AppendSprite(const SpriteRenderer& sprite, DynamicBuffer& out);
void AppendUi(const UiDrawList& list, DynamicBuffer& out);

} // namespace ec
