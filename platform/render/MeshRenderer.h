#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object with its material, lit by the scene's
// directional light and ambient light when the shader is lit. Objects sharing a mesh and a material are
// drawn together in one instanced call.

#include "GameObject.h"
#include "Mesh.h"
#include "RendererComponent.h"

namespace ec {

class MeshRenderer : public RendererComponent {
    EC_COMPONENT(MeshRenderer, RendererComponent)
    MeshRenderer() : RendererComponent(RendererKind::Mesh) {}

    // The mesh drawn: the MeshFilter's on the same object; null when there is none.
    std::shared_ptr<Mesh> DrawnMesh() const;
    Bounds bounds() const override;
};

// Makes an object with a MeshFilter holding the built-in mesh and a MeshRenderer with the default lit
// material, at the top of the active scene (or under parent).
GameObject& CreatePrimitive(PrimitiveType type, Transform* parent = nullptr);

} // namespace ec
