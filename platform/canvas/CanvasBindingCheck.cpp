#include "CanvasBindingCheck.h"

#include "PersistentCall.h"
#include "Scene.h"

#include <optional>
#include <typeinfo>
#include <vector>

namespace ec {

void CheckCanvasBindings(Scene& scene, const SceneChecks::Report& report) {
    scene.ForEachObject(
        [&](GameObject& go) {
            for (const auto& c : go.Components()) {
                const TypeInfo& type = c->GetTypeInfo();
                // Fields come depth first: an event's own field just before the list of its calls.
                std::string event;
                type.walkFields(*c, [&](const char* name, const std::type_info& field, void* value) {
                    if (field != typeid(std::vector<PersistentCall>)) {
                        event = name;
                        return;
                    }
                    for (const PersistentCall& call : *static_cast<const std::vector<PersistentCall>*>(value))
                        if (std::optional<std::string> problem = call.Problem())
                            report(go, type.name + "." + event, *problem);
                });
            }
        },
        true);
}

} // namespace ec
