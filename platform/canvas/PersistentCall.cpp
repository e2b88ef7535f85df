#include "PersistentCall.h"

#include "Log.h"

namespace ec {

namespace {
bool IsNamed(const TypeInfo& type, const std::string& name) {
    for (const TypeInfo* t = &type; t; t = t->base)
        if (t->name == name)
            return true;
    return false;
}
} // namespace

GameObject* PersistentCall::ResolveTarget() const {
    if (GameObject* go = target.Get())
        return go;
    if (!targetPath.empty())
        return GameObject::Find(targetPath);
    return nullptr;
}

void PersistentCall::Invoke(const MethodArg& eventValue) const {
    GameObject* go = ResolveTarget();
    if (!go) {
        Log::Errorf("Canvas event: the target {} of the call to '{}' is missing",
                    targetPath.empty() ? std::string("(object)") : "'" + targetPath + "'", method);
        return;
    }
    const MethodArg& arg = argument.IsSet() ? argument.value : eventValue;
    for (const auto& c : go->Components()) {
        if (!component.empty() && !IsNamed(c->GetTypeInfo(), component))
            continue;
        if (const MethodInfo* m = c->GetTypeInfo().FindMethod(method)) {
            m->invoke(*c, arg);
            return;
        }
    }
    Log::Errorf("Canvas event: no operation '{}' on {}'{}'", method,
                component.empty() ? std::string() : "the " + component + " of ", go->Path());
}

} // namespace ec
