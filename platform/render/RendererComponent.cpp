/*
 * Keeps one list of enabled renderers per kind and decides which material each one draws with.
 * Enabling a component stamps it from a counter shared by all kinds and puts it in its kind's
 * list; disabling or destroying it takes it out. DrawMaterial falls back to the default material,
 * and material() builds its private copy from that same choice.
 */
#include "RendererComponent.h"

#include "EnabledList.h"
#include "GameObject.h"

#include <array>

namespace ec {

namespace {
EnabledList<RendererComponent>& Renderers(RendererKind kind) {
    static std::array<EnabledList<RendererComponent>, kRendererKindCount> lists;
    return lists[static_cast<size_t>(kind)];
}
uint64_t enablings = 0;
} // namespace

RendererComponent::~RendererComponent() {
    // The list holds plain pointers, so a renderer destroyed while listed would leave a dangling
    // one.
    Renderers(kind).Remove(this);
}
void RendererComponent::OnEnable() {
    enableOrder = ++enablings;
    Renderers(kind).Add(this);
}
void RendererComponent::OnDisable() {
    Renderers(kind).Remove(this);
}

const std::vector<RendererComponent*>& RendererComponent::Enabled(RendererKind kind) {
    return Renderers(kind).Items();
}

std::shared_ptr<Material> RendererComponent::DefaultMaterial() const {
    static std::shared_ptr<Material> lit;
    // Looked up again on each call until found, so an early miss does not settle on the bare
    // material for good.
    if (!lit)
        if (auto shader = Shader::Find("Edgecart/Lit")) {
            lit = std::make_shared<Material>(shader);
            lit->name = "Default-Material";
            lit->description = R"({"shader": "Edgecart/Lit", "name": "Default-Material"})";
        }
    static const auto bare = std::make_shared<Material>(std::shared_ptr<Shader>());
    return lit ? lit : bare;
}

std::shared_ptr<Material> RendererComponent::DrawMaterial() const {
    return sharedMaterial ? sharedMaterial : DefaultMaterial();
}

std::shared_ptr<Material> RendererComponent::material() {
    auto owned = ownedMaterial.lock();
    // If sharedMaterial was assigned directly since the last copy, the two differ and a new copy
    // is made.
    if (owned && owned == sharedMaterial)
        return owned;
    std::shared_ptr<Material> base = DrawMaterial();
    sharedMaterial = std::make_shared<Material>(*base);
    ownedMaterial = sharedMaterial;
    return sharedMaterial;
}

void RendererComponent::SetMaterial(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    ownedMaterial = sharedMaterial;
}

} // namespace ec
