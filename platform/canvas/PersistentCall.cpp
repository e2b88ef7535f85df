/*
 * Turns a call stored as names into a real one when an event fires. ResolveTarget picks the
 * object, FindOperation picks the component and its reflected method, and Invoke runs it; the
 * result is not stored, so each call searches again. Problem takes the same two steps without
 * invoking, so it reports the failures Invoke would log.
 */
#include "PersistentCall.h"

#include "Log.h"

namespace ec {

namespace {
bool IsNamed(const TypeInfo& type, const std::string& name) {
    // Base types count too: a call naming a base type also matches components derived from it.
    for (const TypeInfo* t = &type; t; t = t->base)
        if (t->name == name)
            return true;
    return false;
}

struct Operation {
    Component* component = nullptr;
    const MethodInfo* method = nullptr;
};

// The first component of `go` (of the named type, when the call names one) that offers the operation.
Operation FindOperation(const PersistentCall& call, GameObject& go) {
    for (const auto& c : go.Components()) {
        if (!call.component.empty() && !IsNamed(c->GetTypeInfo(), call.component))
            continue;
        // A component without the method is passed over and the search goes on, so component order
        // decides when several offer it.
        if (const MethodInfo* m = c->GetTypeInfo().FindMethod(call.method))
            return {c.get(), m};
    }
    return {};
}

std::string MissingTarget(const PersistentCall& call) {
    return fmt::format("the target {} of the call to '{}' is missing",
                       call.targetPath.empty() ? std::string("(object)") : "'" + call.targetPath + "'",
                       call.method);
}

std::string MissingOperation(const PersistentCall& call, const GameObject& go) {
    return fmt::format("no operation '{}' on {}'{}'", call.method,
                       call.component.empty() ? std::string() : "the " + call.component + " of ", go.Path());
}
} // namespace

GameObject* PersistentCall::ResolveTarget() const {
    // The direct reference wins; the path is looked up only when this yields null.
    if (GameObject* go = target.Get())
        return go;
    if (!targetPath.empty())
        return GameObject::Find(targetPath);
    return nullptr;
}

std::optional<std::string> PersistentCall::Problem() const {
    GameObject* go = ResolveTarget();
    if (!go)
        return MissingTarget(*this);
    if (!FindOperation(*this, *go).method)
        return MissingOperation(*this, *go);
    return std::nullopt;
}

void PersistentCall::Invoke(const MethodArg& eventValue) const {
    GameObject* go = ResolveTarget();
    if (!go) {
        Log::Error("Canvas event: " + MissingTarget(*this));
        return;
    }
    const Operation op = FindOperation(*this, *go);
    // FindOperation fills both pointers or neither, so this check covers the component too.
    if (!op.method) {
        Log::Error("Canvas event: " + MissingOperation(*this, *go));
        return;
    }
    op.method->invoke(*op.component, argument.IsSet() ? argument.value : eventValue);
}

} // namespace ec
