#include "CanvasBindingCheck.h"

#include "PersistentCall.h"
#include "Scene.h"

#include <optional>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace ec {

void CheckCanvasBindings(Scene& scene, const SceneChecks::Report& report) {
    // Every object of a type whose fields hold no list has the same fields: one walk that meets no list
    // (so no calls) stands for them all, and the interface's many rect transforms, images and texts are
    // walked once each kind.
    std::unordered_set<const TypeInfo*> withoutLists;
    scene.ForEachObject(
        [&](GameObject& go) {
            for (const auto& c : go.Components()) {
                const TypeInfo& type = c->GetTypeInfo();
                if (withoutLists.count(&type))
                    continue;
                bool anyList = false;
                // Fields come depth first: an event's own field just before the list of its calls.
                const char* event = "";
                type.walkFields(*c, [&](const char* name, const std::type_info& field, void* value) {
                    if (field != typeid(std::vector<PersistentCall>)) {
                        anyList = anyList || TypeRegistry::FindList(field);
                        event = name;
                        return;
                    }
                    anyList = true;
                    for (const PersistentCall& call : *static_cast<const std::vector<PersistentCall>*>(value))
                        if (std::optional<std::string> problem = call.Problem())
                            report(go, type.name + "." + event, *problem);
                });
                if (!anyList)
                    withoutLists.insert(&type);
            }
        },
        true);
}

} // namespace ec
