/*
 * Ages, drops and adds trail points once a frame, and measures the box the ribbon can fill.
 */
#include "TrailRenderer.h"

#include "Engine.h"
#include "Time.h"

#include <algorithm>

namespace ec {

void TrailRenderer::LateUpdate() {
    Step(Time::deltaTime());
}

void TrailRenderer::Step(float dt) {
    for (Point& p : points)
        p.age += dt;
    // remove_if keeps the order, so the newest point stays at the back, where the distance test
    // below looks for it.
    points.erase(std::remove_if(points.begin(), points.end(), [&](const Point& p) { return p.age >= time; }),
                 points.end());
    if (emitting) {
        Vector3 pos = transform().Position();
        if (points.empty() || Vec3::Distance(points.back().position, pos) >= minVertexDistance)
            AddPosition(pos);
    }
    // hadPoints keeps autodestruct from destroying an object whose trail has not begun.
    if (!points.empty())
        hadPoints = true;
    else if (autodestruct && hadPoints && !emitting)
        Destroy(gameObject());
}

Bounds TrailRenderer::bounds() const {
    if (points.empty())
        return Bounds(transform().Position(), Vector3(0));
    Bounds b(points[0].position, Vector3(0));
    for (const Point& p : points)
        b.Encapsulate(p.position);
    b.Encapsulate(transform().Position());
    // Extents are half sizes. Each axis grows by half the larger width, since the ribbon turns
    // with the camera: widths 1 and 0 add 0.5.
    b.extents += Vector3(std::max(startWidth, endWidth) * widthMultiplier * 0.5f);
    return b;
}

std::shared_ptr<Material> TrailRenderer::DefaultMaterial() const {
    static std::shared_ptr<Material> m;
    if (!m)
        if (auto s = Shader::Find("Edgecart/Trail")) {
            m = std::make_shared<Material>(s);
            m->name = "Default-Trail";
        }
    return m ? m : RendererComponent::DefaultMaterial();
}

} // namespace ec
