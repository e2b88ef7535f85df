/*
 * Builds world-space triangles for particles, trails and sprites, and copies interface lists, all
 * into one DynamicBuffer. Each Append function adds to what the buffer already holds and offsets
 * its indices by the vertices before it, so several sources can share one upload. Clearing the
 * buffer between uses is left to the caller.
 */
#include "DynamicGeometry.h"

#include "ParticleSystem.h"
#include "SpriteRenderer.h"
#include "TrailRenderer.h"
#include "Transform.h"
#include "UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace ec {

namespace {
GlVertex Make(Vector3 p, Vector3 n, Vector2 uv, Color32 c) {
    GlVertex v;
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    v.uv[0] = uv.x, v.uv[1] = uv.y;
    v.color = c;
    return v;
}

// Joins the last four vertices into two triangles, so it must be called right after they are
// pushed, in the order bottom left, top left, top right, bottom right. With 8 vertices in the
// buffer the base is 4 and the indices are 4, 5, 6, 4, 6, 7.
void Quad(DynamicBuffer& out) {
    auto base = static_cast<uint32_t>(out.vertices.size() - 4);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        out.indices.push_back(base + i);
}
} // namespace

void AppendParticles(const ParticleSystem& ps, Vector3 right, Vector3 up, Vector3 eye, Vector3 forward,
                     bool sort, DynamicBuffer& out) {
    const auto& particles = ps.Particles();
    std::vector<std::pair<float, size_t>> order;
    order.reserve(particles.size());
    std::vector<Vector3> world(particles.size());
    // Positions are converted once and kept by particle index, so sorting moves only the pairs of
    // depth and index.
    for (size_t i = 0; i < particles.size(); ++i) {
        world[i] = ps.ToWorld(particles[i].position);
        order.emplace_back(glm::dot(world[i] - eye, forward), i);
    }
    if (sort)
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    Vector3 normal = -forward;
    for (auto& [depth, i] : order) {
        const Particle& p = particles[i];
        float half = ps.CurrentSize(p) * 0.5f;
        // Particles that have shrunk to nothing add no vertices.
        if (half <= 0)
            continue;
        float a = glm::radians(p.rotation);
        float c = std::cos(a), s = std::sin(a);
        // Turns the camera's axes by the particle's angle: at 90 degrees r points along up and u
        // along minus right, a quarter turn anticlockwise on the screen.
        Vector3 r = (right * c + up * s) * half, u = (up * c - right * s) * half;
        Color32 col = Color32::From(ps.CurrentColor(p));
        Vector3 centre = world[i];
        out.vertices.push_back(Make(centre - r - u, normal, {0, 0}, col));
        out.vertices.push_back(Make(centre - r + u, normal, {0, 1}, col));
        out.vertices.push_back(Make(centre + r + u, normal, {1, 1}, col));
        out.vertices.push_back(Make(centre + r - u, normal, {1, 0}, col));
        Quad(out);
    }
}

void AppendTrail(const TrailRenderer& trail, Vector3 eye, DynamicBuffer& out) {
    std::vector<TrailRenderer::Point> pts = trail.Points();
    // While emitting, the object's present position is added with age 0 so the ribbon reaches it;
    // a head within 0.0001 of the last point is left out, as it would give a segment without
    // direction.
    if (trail.emitting) {
        Vector3 head = trail.transform().Position();
        if (pts.empty() || Vec3::Distance(pts.back().position, head) > 1e-4f)
            pts.push_back({head, 0});
    }
    // A ribbon needs two points, and the lifetime is a divisor below.
    if (pts.size() < 2 || trail.time <= 0)
        return;
    auto base = static_cast<uint32_t>(out.vertices.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // The direction at a point runs from its predecessor to its successor; the two ends use
        // themselves in place of the missing neighbour.
        Vector3 prev = pts[i > 0 ? i - 1 : i].position, next = pts[i + 1 < pts.size() ? i + 1 : i].position;
        Vector3 tangent = Vec3::Normalized(next - prev);
        Vector3 toEye = Vec3::Normalized(eye - pts[i].position);
        Vector3 side = Vec3::Normalized(glm::cross(tangent, toEye));
        // t is 1 at the object and 0 at the end of the trail's life.
        float t = Mathf::Clamp01(1.0f - pts[i].age / trail.time);
        // With age 1 and a lifetime of 4, t is 0.75; widths of 1 at the start and 0 at the end
        // then give 0.75 times the multiplier.
        float width = Mathf::LerpUnclamped(trail.endWidth, trail.startWidth, t) * trail.widthMultiplier;
        Color32 col = Color32::From(Color::Lerp(trail.endColor, trail.startColor, t));
        float u = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        out.vertices.push_back(Make(pts[i].position - side * width * 0.5f, toEye, {u, 0}, col));
        out.vertices.push_back(Make(pts[i].position + side * width * 0.5f, toEye, {u, 1}, col));
    }
    for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
        // Each point made two vertices, so segment i starts at base + 2i. With base 10 and i = 1
        // the triangles are 12, 13, 15 and 12, 15, 14.
        uint32_t a = base + i * 2;
        for (uint32_t k : {a, a + 1, a + 3, a, a + 3, a + 2})
            out.indices.push_back(k);
    }
}

void AppendSprite(const SpriteRenderer& sr, DynamicBuffer& out) {
    // The texture coordinates below expect the corners as bottom left, top left, top right, bottom
    // right, the order Quad needs too.
    auto corners = sr.WorldCorners();
    Rect uv = sr.sprite ? sr.sprite->UvRect() : Rect{0, 0, 1, 1};
    Color32 col = Color32::From(sr.color);
    Vector3 normal = -sr.transform().Forward();
    out.vertices.push_back(Make(corners[0], normal, {uv.x, uv.y}, col));
    out.vertices.push_back(Make(corners[1], normal, {uv.x, uv.y + uv.height}, col));
    out.vertices.push_back(Make(corners[2], normal, {uv.x + uv.width, uv.y + uv.height}, col));
    out.vertices.push_back(Make(corners[3], normal, {uv.x + uv.width, uv.y}, col));
    Quad(out);
}

void AppendUi(const UiDrawList& list, DynamicBuffer& out) {
    // The list counts its indices from 0, so they are moved past the vertices already in the
    // buffer.
    auto base = static_cast<uint32_t>(out.vertices.size());
    for (const UiVertex& v : list.Vertices())
        out.vertices.push_back(Make(v.position, {0, 0, -1}, v.uv, v.color));
    for (uint32_t i : list.Indices())
        out.indices.push_back(base + i);
}

} // namespace ec
