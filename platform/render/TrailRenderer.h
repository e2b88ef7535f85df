#pragma once
// TrailRenderer: leaves a ribbon behind its moving object. While emitting, the object's position is added
// as a new point once it is at least minVertexDistance from the last one; every point lives for `time`
// seconds. The ribbon faces the camera, its width and colour running from start (at the object) to end (the
// oldest point). Points keep aging when emitting is off, so the trail runs out. All trails sharing a
// material are drawn in one call.

#include "RendererComponent.h"

#include <vector>

namespace ec {

class TrailRenderer : public RendererComponent {
    EC_COMPONENT(TrailRenderer, RendererComponent)
    TrailRenderer() : RendererComponent(RendererKind::Trail) {}

    float time = 5;
    float startWidth = 1;
    float endWidth = 0;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool autodestruct = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("time", time);
        v.Field("startWidth", startWidth);
        v.Field("endWidth", endWidth);
        v.Field("widthMultiplier", widthMultiplier);
        v.Field("startColor", startColor);
        v.Field("endColor", endColor);
        v.Field("minVertexDistance", minVertexDistance);
        v.Field("emitting", emitting);
        v.Field("autodestruct", autodestruct);
    }

    struct Point {
        Vector3 position;
        float age = 0;
    };

    void Clear() { points.clear(); }
    int positionCount() const { return static_cast<int>(points.size()); }
    // Oldest first.
    Vector3 GetPosition(int index) const { return points.at(index).position; }
    const std::vector<Point>& Points() const { return points; }
    void AddPosition(Vector3 p) { points.push_back({p, 0}); }
    // Advances the trail by dt seconds (the frame step calls it with the frame time).
    void Step(float dt);
    Bounds bounds() const override;

protected:
    void LateUpdate() override;
    std::shared_ptr<Material> DefaultMaterial() const override;

private:
    std::vector<Point> points;
    bool hadPoints = false;
};

} // namespace ec
