/*
 * Connects a component to its owning object and passes enable changes and routine calls on to the
 * current engine. Routines are tied to a behaviour by its object id, which is how they can all be
 * stopped together.
 */
#include "Component.h"

#include "Engine.h"
#include "GameObject.h"
#include "Log.h"
#include "Routine.h"

namespace ec {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner->transform();
}

const std::string& Component::name() const {
    return owner->name;
}

bool Component::IsActiveAndEnabled() const {
    return enabledFlag && owner && owner->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (enabledFlag == value)
        return;
    enabledFlag = value;
    Scene* scene = owner ? owner->GetScene() : nullptr;
    // Outside a scene, before Awake or under an inactive object only the flag changes; no enable
    // or disable hook is run from here.
    if (!scene || !awoken || !owner->ActiveInHierarchy())
        return;
    if (value)
        Engine::Current().GetLifecycle().EnableComponent(*this);
    else
        Engine::Current().GetLifecycle().DisableComponent(*this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    Scene* scene = owner ? owner->GetScene() : nullptr;
    if (!scene || !owner->ActiveInHierarchy()) {
        // As in the engines this mirrors: an inactive object cannot run routines.
        Log::Errorf("Coroutine couldn't be started because the game object '{}' is inactive",
                    owner ? owner->name : std::string("?"));
        return {};
    }
    // Counted before Start, because the routine's first step already runs inside that call.
    ++routineCount;
    return Engine::Current().Routines().Start(std::move(routine), Id(), owner->name);
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    Engine::Current().Routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    Engine::Current().Routines().StopOwnedBy(Id());
}

} // namespace ec
