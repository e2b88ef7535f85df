/*
 * Finds the components of the player's object whose type has a method with the event's name, then
 * calls each through a Ref, so that receivers can change the object meanwhile.
 */
#include "AnimationEventSender.h"

#include "Engine.h"

#include <fmt/format.h>
#include <vector>

namespace ec {

void AnimationEventSender::Send(const Component& player, const AnimationEvent& event, OnceLog& warnings) {
    struct Receiver {
        Ref<Component> component;
        const MethodInfo* method;
    };
    // Found first, called after: a receiver may add or remove components.
    std::vector<Receiver> receivers;
    for (const auto& c : player.gameObject().Components())
        if (const MethodInfo* m = c->GetTypeInfo().FindMethod(event.functionName))
            receivers.push_back({Ref<Component>(c.get()), m});
    if (receivers.empty()) {
        // The key holds only the function name, so two clips with the same unreceived event share
        // one warning.
        warnings.Warn("event:" + event.functionName,
                      fmt::format("{} on '{}': animation event '{}' has no receiver",
                                  player.GetTypeInfo().name, player.gameObject().Path(), event.functionName));
        return;
    }
    for (const auto& r : receivers) {
        // Null when an earlier receiver has destroyed this component, which is then skipped.
        Component* c = r.component.Get();
        if (!c)
            continue;
        try {
            r.method->invoke(*c, event.arg);
        } catch (const std::exception& e) {
            Engine::ReportException(event.functionName.c_str(), c, e);
        }
    }
}

} // namespace ec
