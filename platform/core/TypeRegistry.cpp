#include "TypeInfo.h"

#include <fmt/format.h>
#include <map>
#include <stdexcept>

namespace ec {

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
} // namespace

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == method)
                return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other)
            return true;
    return false;
}

void TypeRegistry::Add(const TypeInfo& info) {
    // Registering a type again is harmless (every fixture registers its modules); a second type under a
    // taken name would silently change what scene data creates.
    auto [it, added] = Types().emplace(info.name, &info);
    if (!added && it->second != &info)
        throw std::logic_error(fmt::format(
            "TypeRegistry: two component types are registered as \"{}\"; give one of them another name",
            info.name));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Types())
        out.push_back(info);
    return out;
}

bool TypeRegistry::EnableDebug(std::string_view name) {
    const TypeInfo* t = Find(name);
    if (!t || !t->debugSwitch)
        return false;
    *t->debugSwitch = true;
    return true;
}

} // namespace ec
