#pragma once
// PersistentCall: a listener of a canvas event written in scene data: "call the operation named method on
// the object target (optionally on its component of type component), with this argument". The target is
// an object path resolved when the file loads (and re-pointed into the copy by Instantiate), or
// targetPath, looked up among the loaded scenes at call time for objects outside the file. The operation
// is found by name in the component's reflection list (TypeInfo::FindMethod).

#include "CallArgument.h"
#include "GameObject.h"
#include "Ref.h"

#include <optional>
#include <string>

namespace ec {

struct PersistentCall {
    Ref<GameObject> target;
    std::string targetPath;
    std::string component; // a type name; empty means the first component that has the operation
    std::string method;
    CallArgument argument;

    template <class V>
    void Reflect(V& v) {
        v.Field("target", target);
        v.Field("targetPath", targetPath);
        v.Field("component", component);
        v.Field("method", method);
        v.Field("argument", argument);
    }

    // Calls the operation; the fixed argument, when set, wins over the event's value. A missing target
    // or operation is logged as an error naming both; exceptions from the operation propagate.
    void Invoke(const MethodArg& eventValue) const;
    // The object the call goes to now, or null.
    GameObject* ResolveTarget() const;
    // Why the call would fail if the event came now (its target or operation is missing); nothing when it
    // would run. The scene check of the canvas asks this of every call once a scene has loaded.
    std::optional<std::string> Problem() const;
};

} // namespace ec
