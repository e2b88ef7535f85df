/*
 * Creates the primitive first, then sets its world position and local scale, and returns it for
 * further components.
 */
#include "prototypes/physics/PrimitiveModule.h"

#include "MeshRenderer.h"

namespace ec {

GameObject& PrimitiveModule::Create(PrimitiveType type, Vector3 position, float size) {
    GameObject& go = CreatePrimitive(type);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale({size, size, size});
    return go;
}

} // namespace ec
