/*
 * Converts a call's fixed argument between its variant and a plain JSON value. The JSON type alone
 * picks the alternative on reading, so writing has to keep integers and fractions apart.
 */
#include "CallArgument.h"

#include "FieldIO.h"

namespace ec {

void ReadField(const FieldJson& field, CallArgument& out, LoadContext& ctx) {
    const nlohmann::json& j = field.value;
    if (j.is_null())
        out.value = std::monostate{};
    else if (j.is_boolean())
        out.value = j.get<bool>();
    else if (j.is_number_integer() || j.is_number_unsigned()) {
        // The JSON parser tells the two kinds of number apart by their spelling: 5 arrives here
        // and becomes an int, 5.0 goes to the next branch and becomes a float.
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

void WriteField(const CallArgument& in, FieldJsonOut& out, WriteContext&) {
    // A number with a fraction stays one (2.0, not 2), or it would read back as an integer.
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // Null matches the null branch of ReadField, so an unset argument reads back as unset.
            if constexpr (std::is_same_v<V, std::monostate>)
                out.value = nullptr;
            else if constexpr (std::is_same_v<V, float>)
                out.value = detail::ShortestDouble(v);
            else
                out.value = v;
        },
        in.value);
}

} // namespace ec
