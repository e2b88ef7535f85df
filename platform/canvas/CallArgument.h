#pragma once
// CallArgument: the fixed argument a persistent call passes to its operation, written in scene data as a
// plain JSON value: true/false, an integer, a number with a fraction, or text. Absent or null means "no
// fixed argument": the call passes the event's own value (a slider's value, a toggle's state) or nothing.

#include "FieldIO.h"
#include "TypeInfo.h"

namespace ec {

struct CallArgument {
    MethodArg value;
    bool IsSet() const { return !std::holds_alternative<std::monostate>(value); }
    bool operator==(const CallArgument&) const = default;
};

template <>
struct FieldIO<CallArgument> {
    static void Read(const nlohmann::json& j, CallArgument& out, LoadContext& ctx) {
        if (j.is_null())
            out.value = std::monostate{};
        else if (j.is_boolean())
            out.value = j.get<bool>();
        else if (j.is_number_integer() || j.is_number_unsigned()) {
            int v = 0;
            detail::ReadNumber(j, v, ctx);
            out.value = v;
        } else if (j.is_number_float()) {
            float v = 0;
            detail::ReadNumber(j, v, ctx);
            out.value = v;
        } else if (j.is_string())
            out.value = j.get<std::string>();
        else
            ctx.Fail("expected an argument (true/false, a number or text), got " + JsonTypeName(j));
    }
};

} // namespace ec
