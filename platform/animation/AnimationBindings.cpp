/*
 * Holds a process-wide table from component type and property name to a getter and setter pair,
 * filled by RegisterFloat and read by Find.
 */
#include "AnimationBindings.h"

#include <map>
#include <stdexcept>

namespace ec {

namespace {
// Node-based, so the entries handed out by Find never move.
std::map<std::pair<std::string, std::string>, AnimatedFloat, std::less<>>& Registry() {
    // Built on first use, so registering during static initialisation of another source file
    // works.
    static std::map<std::pair<std::string, std::string>, AnimatedFloat, std::less<>> registry;
    return registry;
}
} // namespace

void AnimationBindings::RegisterFloat(std::string componentType, std::string property,
                                      std::function<float(Component&)> get,
                                      std::function<void(Component&, float)> set) {
    if (!get || !set)
        throw std::invalid_argument("AnimationBindings::RegisterFloat: " + componentType + "." + property +
                                    " needs both a getter and a setter");
    // Registering the same pair again overwrites the entry in place, so pointers already handed
    // out by Find then see the new functions.
    Registry()[{std::move(componentType), std::move(property)}] = {std::move(get), std::move(set)};
}

const AnimatedFloat* AnimationBindings::Find(std::string_view componentType, std::string_view property) {
    auto& r = Registry();
    auto it = r.find(std::make_pair(std::string(componentType), std::string(property)));
    return it == r.end() ? nullptr : &it->second;
}

} // namespace ec
