#pragma once
// The unqualified name of a C++ type as a string, read from the compiler's function signature. Used for
// messages and debug traces; component types have their registered name as well (TypeInfo.h).

#include <string>
#include <string_view>

namespace ec {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    return __PRETTY_FUNCTION__;
}
std::string CleanTypeName(std::string_view prettyFunction);
} // namespace detail

// "ec::GameManager" -> "GameManager"; nested classes keep their owner ("MainData::GameState" -> "GameState").
template <class T>
const std::string& TypeNameOf() {
    static const std::string name = detail::CleanTypeName(detail::RawTypeName<T>());
    return name;
}

} // namespace ec
