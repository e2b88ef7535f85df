/*
 * Walks the objects of a scene and reports clip events that no component on the same object has a
 * method for. For each Animator it goes through the clips of the controller's states, for each
 * Animation through the default clip and the clip list. CheckClip does the comparison by looking
 * up the event's function name in the components' reflection, and a set kept per object holds back
 * repeated reports.
 */
#include "AnimationEventCheck.h"

#include "Animation.h"
#include "AnimationClip.h"
#include "Animator.h"
#include "AnimatorController.h"
#include "Scene.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>
#include <utility>

namespace ec {

namespace {
// Reports each event of the clip that no component of `go` receives, once per clip and event name.
void CheckClip(const GameObject& go, const std::string& field, const AnimationClip* clip,
               std::set<std::pair<const AnimationClip*, std::string>>& seen,
               const SceneChecks::Report& report) {
    if (!clip)
        return;
    for (const AnimationEvent& event : clip->Events()) {
        // insert yields false in `second` for a pair already present, so a clip used by several
        // states, or listed as both default and extra clip, is reported once, under the field met
        // first.
        if (!seen.insert({clip, event.functionName}).second)
            continue;
        const auto& components = go.Components();
        if (std::none_of(components.begin(), components.end(),
                         [&](const auto& c) { return c->GetTypeInfo().FindMethod(event.functionName); }))
            report(
                go, field,
                fmt::format("the clip '{}' raises the event '{}', which no component of this object receives",
                            clip->Name(), event.functionName));
    }
}
} // namespace

void CheckAnimationEvents(Scene& scene, const SceneChecks::Report& report) {
    scene.ForEachObject(
        [&](GameObject& go) {
            // Created anew for each object, because the same clip may find a receiver on one
            // object and none on another.
            std::set<std::pair<const AnimationClip*, std::string>> seen;
            for (const auto& c : go.Components()) {
                // The type information, not dynamic_cast: this runs for every component of a scene.
                const TypeInfo& type = c->GetTypeInfo();
                // The type test comes first because static_cast checks nothing at run time.
                if (type.IsA(TypeOf<Animator>())) {
                    const auto& animator = static_cast<const Animator&>(*c);
                    if (animator.controller)
                        for (const AnimatorState& state : animator.controller->States())
                            CheckClip(go, "Animator.controller", state.clip.get(), seen, report);
                } else if (type.IsA(TypeOf<Animation>())) {
                    const auto& animation = static_cast<const Animation&>(*c);
                    CheckClip(go, "Animation.clip", animation.clip.get(), seen, report);
                    for (const auto& clip : animation.clips)
                        CheckClip(go, "Animation.clips", clip.get(), seen, report);
                }
            }
        },
        true);
}

} // namespace ec
