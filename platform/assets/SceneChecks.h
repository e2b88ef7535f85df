#pragma once
// Checks run over a scene right after it loaded (its objects made and awake) on what scene data binds by
// name and what would otherwise fail only when used: a control's call to an object or operation that does
// not exist, a clip event that no component of its object receives. A module adds its check when it
// registers its types. Each problem is logged as an error naming the scene file, the object and the field;
// the scene still loads and plays.

#include <functional>
#include <string>

namespace ec {

class GameObject;
class Scene;

class SceneChecks {
public:
    // Reports one problem of `field` (e.g. "Button.onClick") on `object`.
    using Report =
        std::function<void(const GameObject& object, const std::string& field, const std::string& what)>;
    using Check = void (*)(Scene& scene, const Report& report);

    // Adding a check again changes nothing.
    static void Add(Check check);
    static void Run(Scene& scene, const std::string& file);
};

} // namespace ec
