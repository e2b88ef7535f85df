#pragma once
// DrawPlan: what one camera draws this frame, worked out on the CPU without any graphics calls: the
// renderers in its culling mask whose bounds touch its view, split into opaque batches (sorted by queue,
// shader, material and mesh; renderers sharing a mesh and a material become one instanced batch) and
// transparent items (sorted by queue, sorting order, then back to front; all particle systems or trails
// sharing a material become one item). The GL renderer executes it; benchmarks and tests inspect it.

#include "Math.h"

#include <memory>
#include <vector>

namespace ec {

class Camera;
class Material;
class Mesh;
class RendererComponent;
class ParticleSystem;
class TrailRenderer;
class SpriteRenderer;
class SkinnedMeshRenderer;

struct MeshBatch {
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    int queue = 0;
    std::vector<Matrix4x4> instances;
};

enum class DrawItemKind { Mesh, SkinnedMesh, Sprite, Particles, Trails };

struct DrawItem {
    DrawItemKind kind = DrawItemKind::Mesh;
    const Material* material = nullptr;
    int queue = 0;
    int sortingOrder = 0;
    float distance = 0;
    // The enabling order of the (first) renderer: the last tie-break, as the renderers are listed by kind.
    uint64_t order = 0;
    // Mesh: one renderer; SkinnedMesh and Sprite: one renderer; Particles and Trails: every system or trail
    // of the group.
    std::vector<RendererComponent*> renderers;
    const Mesh* mesh = nullptr;
    Matrix4x4 matrix{1.0f};
};

class DrawPlan {
public:
    // Fills the plan for the camera from the enabled renderers (reusing the plan's storage).
    void Build(const Camera& camera);

    std::vector<MeshBatch> opaque;
    std::vector<DrawItem> opaqueSkinned;
    std::vector<DrawItem> transparent;
    int drawn = 0;
    int culled = 0;

private:
    std::vector<MeshBatch> batchPool;
    struct Key {
        int queue;
        const void* shader;
        const Material* material;
        const Mesh* mesh;
        size_t renderer;
    };
    std::vector<Key> keys;
    std::vector<Matrix4x4> matrices;
};

} // namespace ec
