/*
 * Turns the enabled renderers into the lists one camera draws, using only CPU work. Build goes
 * through the renderers kind by kind, drops those the camera does not see, and files the rest
 * either as sort keys for opaque meshes or as draw items. The keys are then sorted and merged into
 * instanced batches, while transparent items are sorted back to front. The result holds raw
 * pointers to materials, meshes and renderers and owns none of them, so it is valid only while
 * they live.
 */
#include "DrawPlan.h"

#include "Camera.h"
#include "GameObject.h"
#include "MeshRenderer.h"
#include "ParticleSystem.h"
#include "SkinnedMeshRenderer.h"
#include "SpriteRenderer.h"
#include "TrailRenderer.h"

#include <algorithm>
#include <array>

namespace ec {

namespace {
// Six planes whose normals point into the view. They are not normalised, which does no harm
// because Touches compares only signs and both sides of its sum scale alike.
struct Frustum {
    std::array<Vector4, 6> planes;

    explicit Frustum(const Matrix4x4& vp) {
        // glm stores columns, so after the transpose m[0] to m[3] are the rows of the
        // view-projection matrix. A point is inside when -w <= x <= w, and likewise for y and z,
        // which gives row 3 plus or minus each other row.
        Matrix4x4 m = glm::transpose(vp);
        planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    }
    bool Touches(const Bounds& b) const {
        for (const Vector4& p : planes) {
            Vector3 n(p);
            // The reach of the box along the plane normal. With normal (1,0,0), w 1, centre x -2
            // and extent 0.5 the sum is -2 + 1 + 0.5 = -0.5, so the box lies wholly outside. A box
            // near a corner of the view may pass although it is not visible.
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + r < 0)
                return false;
        }
        return true;
    }
};

// The limit lies 500 below the Transparent queue, so queues shortly before it are also sorted back
// to front instead of being batched.
bool IsTransparent(int queue) {
    return queue >= RenderQueue::Transparent - 500;
}
} // namespace

void DrawPlan::Build(const Camera& camera) {
    // Old batches go to the pool rather than being destroyed, so their instance vectors keep their
    // memory for the next build.
    for (auto& b : opaque)
        batchPool.push_back(std::move(b));
    opaque.clear();
    opaqueSkinned.clear();
    transparent.clear();
    keys.clear();
    matrices.clear();
    drawn = culled = 0;

    const Matrix4x4 vp = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Frustum frustum(vp);
    const Vector3 eye = camera.transform().Position();
    const Vector3 forward = camera.transform().Forward();
    const uint32_t mask = camera.cullingMask;

    // Whether the camera sees the renderer's object; the material and queue it draws with.
    auto visible = [&](const RendererComponent* r) {
        const GameObject& go = r->gameObject();
        // Shifts the layer's bit down to bit 0: mask 5 (binary 101) shows layers 0 and 2 but not
        // layer 1.
        return go.ActiveInHierarchy() && r->IsEnabled() && (mask >> go.Layer() & 1u);
    };
    auto addItem = [&](std::vector<DrawItem>& into, DrawItemKind kind, const Material* mat, int queue,
                       RendererComponent* r, float dist) {
        DrawItem item;
        item.kind = kind;
        item.material = mat;
        item.queue = queue;
        item.sortingOrder = r->sortingOrder;
        item.distance = dist;
        item.order = r->EnableOrder();
        item.renderers.push_back(r);
        into.push_back(std::move(item));
    };

    // Particle systems and trails are grouped by material across the whole camera.
    std::vector<std::pair<const Material*, size_t>> groups;
    // Adds the renderer to the group with the same material and kind, or starts a new one. Groups
    // hold an index rather than a pointer because transparent may reallocate as it grows, and the
    // indices stay right only because nothing is sorted until all items are in.
    auto groupItem = [&](DrawItemKind kind, const Material* mat, int queue, RendererComponent* r,
                         float dist) {
        for (auto& [m, index] : groups)
            if (m == mat && transparent[index].kind == kind) {
                DrawItem& item = transparent[index];
                item.renderers.push_back(r);
                // A group sorts by its farthest member; its sorting order and enabling order stay
                // those of the first.
                item.distance = std::max(item.distance, dist);
                return;
            }
        groups.emplace_back(mat, transparent.size());
        addItem(transparent, kind, mat, queue, r, dist);
    };

    for (RendererComponent* r : RendererComponent::Enabled(RendererKind::Mesh)) {
        if (!visible(r))
            continue;
        auto* mr = static_cast<MeshRenderer*>(r);
        std::shared_ptr<Material> matRef = r->DrawMaterial();
        const Material* mat = matRef.get();
        int queue = mat->renderQueue();
        auto mesh = mr->DrawnMesh();
        if (!mesh || mesh->triangles().empty())
            continue;
        const Matrix4x4& world = mr->transform().LocalToWorldMatrix();
        if (!frustum.Touches(mesh->bounds().Transformed(world))) {
            ++culled;
            continue;
        }
        ++drawn;
        if (IsTransparent(queue)) {
            // Depth along the view direction, not straight-line distance, measured at the object's
            // origin (the translation column) rather than at the centre of its bounds.
            addItem(transparent, DrawItemKind::Mesh, mat, queue, r,
                    glm::dot(Vector3(world[3]) - eye, forward));
            transparent.back().mesh = mesh.get();
            transparent.back().matrix = world;
        } else {
            // The last member is the index of the matrix pushed next, so the key must be made
            // before the push.
            keys.push_back({queue, mat->shader().get(), mat, mesh.get(), matrices.size()});
            matrices.push_back(world);
        }
    }
    // Particle systems and trails are grouped by material across the whole camera.
    for (auto [rendererKind, kind] : {std::pair{RendererKind::Particles, DrawItemKind::Particles},
                                      std::pair{RendererKind::Trail, DrawItemKind::Trails}}) {
        for (RendererComponent* r : RendererComponent::Enabled(rendererKind)) {
            if (!visible(r))
                continue;
            bool empty = kind == DrawItemKind::Particles
                             ? static_cast<ParticleSystem*>(r)->particleCount() == 0
                             : static_cast<TrailRenderer*>(r)->positionCount() == 0;
            std::shared_ptr<Material> matRef = r->DrawMaterial();
            if (empty)
                continue;
            Bounds b = r->bounds();
            if (!frustum.Touches(b)) {
                ++culled;
                continue;
            }
            ++drawn;
            groupItem(kind, matRef.get(), matRef->renderQueue(), r, glm::dot(b.center - eye, forward));
        }
    }
    for (RendererComponent* r : RendererComponent::Enabled(RendererKind::Sprite)) {
        if (!visible(r))
            continue;
        std::shared_ptr<Material> matRef = r->DrawMaterial();
        if (!static_cast<SpriteRenderer*>(r)->sprite)
            continue;
        Bounds b = r->bounds();
        if (!frustum.Touches(b)) {
            ++culled;
            continue;
        }
        ++drawn;
        addItem(transparent, DrawItemKind::Sprite, matRef.get(), matRef->renderQueue(), r,
                glm::dot(b.center - eye, forward));
    }
    for (RendererComponent* r : RendererComponent::Enabled(RendererKind::SkinnedMesh)) {
        if (!visible(r))
            continue;
        std::shared_ptr<Material> matRef = r->DrawMaterial();
        if (!static_cast<SkinnedMeshRenderer*>(r)->sharedMesh)
            continue;
        // The bounds serve only to measure the distance here; there is no frustum test for this
        // kind.
        Bounds b = r->bounds();
        ++drawn;
        int queue = matRef->renderQueue();
        addItem(IsTransparent(queue) ? transparent : opaqueSkinned, DrawItemKind::SkinnedMesh, matRef.get(),
                queue, r, glm::dot(b.center - eye, forward));
    }

    // Queue comes first because it sets the drawing order; shader, material and mesh follow only
    // to bring equal ones together, so comparing their addresses is enough. The matrix index
    // settles ties, which keeps instances in listing order although std::sort is not stable.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.shader != b.shader)
            return a.shader < b.shader;
        if (a.material != b.material)
            return a.material < b.material;
        if (a.mesh != b.mesh)
            return a.mesh < b.mesh;
        return a.renderer < b.renderer;
    });
    for (const Key& k : keys) {
        // Equal keys are now neighbours, so comparing with the last batch is enough. Keys (M, A),
        // (M, A), (M, B) in one queue give two batches, with two instances and one.
        if (opaque.empty() || opaque.back().material != k.material || opaque.back().mesh != k.mesh ||
            opaque.back().queue != k.queue) {
            MeshBatch batch;
            if (!batchPool.empty()) {
                batch = std::move(batchPool.back());
                batchPool.pop_back();
                batch.instances.clear();
            }
            batch.material = k.material;
            batch.mesh = k.mesh;
            batch.queue = k.queue;
            opaque.push_back(std::move(batch));
        }
        opaque.back().instances.push_back(matrices[k.renderer]);
    }
    // Larger distances come first within a queue and sorting order, so an item at 10 is drawn
    // before one at 4 and the nearer one blends over it.
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        if (a.distance != b.distance)
            return a.distance > b.distance;
        return a.order < b.order;
    });
}

} // namespace ec
