#pragma once
// The fixture of the rig tools' tests: the engine's and the rig's types, the glTF importer, and skeletons
// built from lists of slash paths.

#include "AnimationTypes.h"
#include "GltfImporter.h"
#include "PhysicsTypes.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "tools/rig/RigTypes.h"

#include <initializer_list>
#include <string>

namespace ec::test {

class RigTest : public SceneTest {
protected:
    RigTest() {
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterAnimationTypes();
        RegisterGltfImporter();
        RegisterRigTypes();
    }

    // A root object with the given descendants ("Hips", "Hips/Spine", ...), each one unit above its parent.
    GameObject& Skeleton(const std::string& rootName, std::initializer_list<const char*> paths) {
        GameObject& root = Create(rootName);
        for (const char* p : paths) {
            std::string path = p;
            size_t slash = path.rfind('/');
            Transform* parent =
                slash == std::string::npos ? &root.transform() : root.transform().Find(path.substr(0, slash));
            GameObject& bone = Create(path.substr(slash + 1), &parent->gameObject());
            bone.transform().SetLocalPosition({0, 1, 0});
        }
        return root;
    }

    Transform& At(GameObject& root, const std::string& path) { return *root.transform().Find(path); }

    void Call(Component& c, const char* method) { c.GetTypeInfo().FindMethod(method)->invoke(c, {}); }
};

} // namespace ec::test
