#pragma once
// RendererComponent: what every drawn component shares (mesh, skinned mesh, sprite, particle and trail
// renderers): the enabled switch, the shared material and the per-object material. material() makes a
// copy of the shared material the first time it is asked for and uses it from then on, so a change to it
// touches this object only; sharedMaterial is the material as authored (or that copy, after material()).
// A copy of the object (Instantiate) starts sharing that material and copies again on its own first
// material() call. Enabled renderers on active objects are listed for the renderer, which draws them in
// queue order (the material's render queue, then sortingOrder for 2D and transparent ones).

#include "Bounds.h"
#include "Component.h"
#include "Material.h"
#include "TypeInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ec {

// The kinds of renderer the draw plan handles; each kind keeps its own enabled list.
enum class RendererKind : uint8_t { Mesh, SkinnedMesh, Sprite, Particles, Trail, Other };
inline constexpr int kRendererKindCount = 6;

class RendererComponent : public Behaviour {
    EC_COMPONENT(RendererComponent, Behaviour)

    std::shared_ptr<Material> sharedMaterial;
    int sortingOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("material", sharedMaterial);
        v.Field("sortingOrder", sortingOrder);
        v.Field("castShadows", castShadows);
        v.Field("receiveShadows", receiveShadows);
    }

    // The per-object material (see above); made from the renderer's default material when none is set.
    std::shared_ptr<Material> material();
    // Uses m as this object's own material from now on.
    void SetMaterial(std::shared_ptr<Material> m);
    // The material drawn: the shared one, else the kind's default.
    std::shared_ptr<Material> DrawMaterial() const;
    // World-space bounds of what is drawn.
    virtual Bounds bounds() const { return {}; }

    // Each kind's class passes its kind; a plain RendererComponent draws nothing.
    explicit RendererComponent(RendererKind drawnAs = RendererKind::Other) : kind(drawnAs) {}
    RendererKind Kind() const { return kind; }
    // Enabled renderers of one kind on active objects, in enabling order.
    static const std::vector<RendererComponent*>& Enabled(RendererKind kind);
    // Grows with every enabling of any renderer: items the draw plan otherwise ranks equal are drawn in
    // enabling order, whatever their kinds.
    uint64_t EnableOrder() const { return enableOrder; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual std::shared_ptr<Material> DefaultMaterial() const;

public:
    ~RendererComponent() override;

private:
    RendererKind kind;
    uint64_t enableOrder = 0;
    std::weak_ptr<Material> ownedMaterial; // the copy material() made, while it is still the shared one
};

} // namespace ec
