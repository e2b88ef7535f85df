/*
 * Reads and writes a number setting as a plain number or a two-element range.
 */
#include "MinMaxFloat.h"

#include "FieldIO.h"

namespace ec {

void ReadField(const FieldJson& field, MinMaxFloat& out, LoadContext& ctx) {
    const nlohmann::json& j = field.value;
    if (j.is_array()) {
        auto v = detail::ReadFloats<2>(j, ctx, "a range [min, max]");
        out = {v[0], v[1]};
    } else {
        float c = 0;
        detail::ReadNumber(j, c, ctx);
        out = c;
    }
}

void WriteField(const MinMaxFloat& in, FieldJsonOut& out, WriteContext& ctx) {
    // A range whose ends are equal is written as one number, so [2, 2] comes back as 2.
    out.value = in.min == in.max ? FieldIO<float>::Write(in.min, ctx)
                                 : FieldIO<Vector2>::Write({in.min, in.max}, ctx);
}

} // namespace ec
