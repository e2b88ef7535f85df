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

} // namespace ec
