/*
 * Keeps three process-wide tables: component types by name, and the enumerations and lists of
 * reflected fields by C++ type. Add fills the first at registration; building a TypeInfo fills the
 * other two through AddEnum and AddList, so their lookups return null until a type using them has
 * been built. Nothing here locks.
 */
#include "TypeInfo.h"

#include <fmt/format.h>
#include <map>
#include <typeindex>
#include <stdexcept>

namespace ec {

namespace {
// Stores pointers, not copies, so a registered TypeInfo must outlive the table. The map is made on
// first use, which lets a call during another file's static initialization find it ready.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
} // namespace

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    // Goes from the type itself towards its bases, so an operation listed by a derived type hides
    // a base's operation of the same name.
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
    // The order is by name, whatever the order of registration.
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Types())
        out.push_back(info);
    return out;
}

namespace {
std::map<std::type_index, EnumInfo>& Enums() {
    static std::map<std::type_index, EnumInfo> enums;
    return enums;
}
std::map<std::type_index, ListInfo>& Lists() {
    static std::map<std::type_index, ListInfo> lists;
    return lists;
}
} // namespace

const std::string* EnumInfo::NameOf(long long value) const {
    for (const auto& [v, name] : names)
        if (v == value)
            return &name;
    return nullptr;
}

std::vector<std::string> FieldPathSteps(std::string_view path) {
    std::vector<std::string> steps;
    // For "points[2].x" the separators are at 6 and 9, giving "points", "[2]" and ".x". Each later
    // step keeps its leading separator, which DescendPath reads to tell an index from a field. An
    // empty path still gives one empty step, so steps[0] exists.
    size_t end = path.find_first_of(".[");
    steps.emplace_back(path.substr(0, end));
    while (end != std::string_view::npos) {
        size_t next = path.find_first_of(".[", end + 1);
        steps.emplace_back(path.substr(end, next == std::string_view::npos ? next : next - end));
        end = next;
    }
    return steps;
}

void TypeRegistry::AddEnum(const std::type_info& type, EnumInfo info) {
    // The first description of a type stays; later ones are ignored. Map entries do not move, so
    // pointers from FindEnum survive further additions.
    Enums().emplace(type, std::move(info));
}

const EnumInfo* TypeRegistry::FindEnum(const std::type_info& type) {
    auto it = Enums().find(type);
    return it == Enums().end() ? nullptr : &it->second;
}

void TypeRegistry::AddList(const std::type_info& type, ListInfo info) {
    Lists().emplace(type, info);
}

const ListInfo* TypeRegistry::FindList(const std::type_info& type) {
    auto it = Lists().find(type);
    return it == Lists().end() ? nullptr : &it->second;
}

bool TypeRegistry::EnableDebug(std::string_view name) {
    const TypeInfo* t = Find(name);
    // The switch is the class's static isDebug, so it affects all its instances at once.
    if (!t || !t->debugSwitch)
        return false;
    *t->debugSwitch = true;
    return true;
}

} // namespace ec
