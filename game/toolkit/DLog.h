#pragma once
// DLog: the per-class debug trace. A tracing class carries a class-wide switch and colour
//
//     static inline bool isDebug = false;
//     static inline Color debugColor{0, 0, 0, 0};
//
// and traces with `if (isDebug) DLog::D<GameManager>("StartGame");`, which writes the information line
// "<color=#000000>GameManager: StartGame</color>". The switch is tested at the call site, so a trace that
// is off builds nothing. The calling class is the template argument: its name comes from TypeNameOf and its
// colour from a static `debugColor`; a class whose colour is per instance (or that has none) traces white.

#include "Log.h"
#include "Math.h"
#include "TypeName.h"

#include <concepts>
#include <string>
#include <string_view>

namespace ec {

namespace detail {
// True only for a colour that belongs to the class: a per-instance member gives a member pointer instead.
template <class T>
concept HasClassDebugColor = requires {
    { &T::debugColor } -> std::convertible_to<const Color*>;
};
} // namespace detail

class DLog {
public:
    // The calling class's name alone, in its colour.
    template <class Caller>
    static void D() {
        Log::Info(GetString({}, TryGetColor<Caller>(), GetCaller<Caller>()));
    }
    // The calling class's name and the text (an empty text writes the name alone), in its colour.
    template <class Caller>
    static void D(std::string_view text) {
        Log::Info(GetString(text, TryGetColor<Caller>(), GetCaller<Caller>()));
    }
    template <class Caller>
    static void D(const Color& color) {
        Log::Info(GetString({}, GetColor(color), GetCaller<Caller>()));
    }
    template <class Caller>
    static void D(std::string_view text, const Color& color) {
        Log::Info(GetString(text, GetColor(color), GetCaller<Caller>()));
    }

private:
    static std::string GetString(std::string_view text, std::string_view colorText, std::string_view caller);
    // "#RRGGBB" from r, g and b scaled to 0..255 and truncated; alpha is ignored.
    static std::string GetColor(const Color& color);

    template <class Caller>
    static std::string TryGetColor() {
        if constexpr (detail::HasClassDebugColor<Caller>)
            return GetColor(Caller::debugColor);
        else
            return "#ffffff";
    }
    template <class Caller>
    static const std::string& GetCaller() {
        return TypeNameOf<Caller>();
    }
};

} // namespace ec
