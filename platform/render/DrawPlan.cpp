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
struct Frustum {
    std::array<Vector4, 6> planes;

    explicit Frustum(const Matrix4x4& vp) {
        Matrix4x4 m = glm::transpose(vp);
        planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    }
    bool Touches(const Bounds& b) const {
        for (const Vector4& p : planes) {
            Vector3 n(p);
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + r < 0)
                return false;
        }
        return true;
    }
};

bool IsTransparent(int queue) {
    return queue >= RenderQueue::Transparent - 500;
}
} // namespace

void DrawPlan::Build(const Camera& camera) {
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

    // Particle systems and trails are grouped by material across the whole camera.
    std::vector<std::pair<const Material*, size_t>> groups;
    auto groupItem = [&](DrawItemKind kind, const Material* mat, int queue, RendererComponent* r,
                         float dist) {
        for (auto& [m, index] : groups)
            if (m == mat && transparent[index].kind == kind) {
                DrawItem& item = transparent[index];
                item.renderers.push_back(r);
                item.distance = std::max(item.distance, dist);
                return;
            }
        DrawItem item;
        item.kind = kind;
        item.material = mat;
        item.queue = queue;
        item.sortingOrder = r->sortingOrder;
        item.distance = dist;
        item.renderers.push_back(r);
        groups.emplace_back(mat, transparent.size());
        transparent.push_back(std::move(item));
    };

    for (RendererComponent* r : RendererComponent::Enabled()) {
        const GameObject& go = r->gameObject();
        if (!go.ActiveInHierarchy() || !r->IsEnabled() || !(mask >> go.Layer() & 1u))
            continue;
        std::shared_ptr<Material> matRef = r->DrawMaterial();
        const Material* mat = matRef.get();
        int queue = mat->renderQueue();

        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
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
                DrawItem item;
                item.kind = DrawItemKind::Mesh;
                item.material = mat;
                item.queue = queue;
                item.sortingOrder = r->sortingOrder;
                item.distance = glm::dot(Vector3(world[3]) - eye, forward);
                item.mesh = mesh.get();
                item.matrix = world;
                item.renderers.push_back(r);
                transparent.push_back(std::move(item));
            } else {
                keys.push_back({queue, mat->shader().get(), mat, mesh.get(), matrices.size()});
                matrices.push_back(world);
            }
            continue;
        }
        Bounds b = r->bounds();
        float dist = glm::dot(b.center - eye, forward);
        if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
            if (ps->particleCount() == 0)
                continue;
            if (!frustum.Touches(b)) {
                ++culled;
                continue;
            }
            ++drawn;
            groupItem(DrawItemKind::Particles, mat, queue, r, dist);
            continue;
        }
        if (auto* tr = dynamic_cast<TrailRenderer*>(r)) {
            if (tr->positionCount() == 0)
                continue;
            if (!frustum.Touches(b)) {
                ++culled;
                continue;
            }
            ++drawn;
            groupItem(DrawItemKind::Trails, mat, queue, r, dist);
            continue;
        }
        DrawItemKind kind;
        if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            if (!sr->sprite)
                continue;
            kind = DrawItemKind::Sprite;
        } else if (auto* smr = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            if (!smr->sharedMesh)
                continue;
            kind = DrawItemKind::SkinnedMesh;
        } else {
            continue;
        }
        if (kind == DrawItemKind::Sprite && !frustum.Touches(b)) {
            ++culled;
            continue;
        }
        ++drawn;
        DrawItem item;
        item.kind = kind;
        item.material = mat;
        item.queue = queue;
        item.sortingOrder = r->sortingOrder;
        item.distance = dist;
        item.renderers.push_back(r);
        if (kind == DrawItemKind::SkinnedMesh && !IsTransparent(queue))
            opaqueSkinned.push_back(std::move(item));
        else
            transparent.push_back(std::move(item));
    }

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
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });
}

} // namespace ec
