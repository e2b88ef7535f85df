/*
 * Reads and writes a colour setting as one colour or as a pair.
 */
#include "MinMaxColor.h"

#include "FieldIO.h"

namespace ec {

void ReadField(const FieldJson& field, MinMaxColor& out, LoadContext& ctx) {
    const nlohmann::json& j = field.value;
    // A first element that is a number means the list is itself one colour, not a range.
    if (j.is_array() && j.size() == 2 && !j[0].is_number()) {
        FieldIO<Color>::Read(j[0], out.min, ctx);
        FieldIO<Color>::Read(j[1], out.max, ctx);
    } else {
        Color c;
        FieldIO<Color>::Read(j, c, ctx);
        out = c;
    }
}

void WriteField(const MinMaxColor& in, FieldJsonOut& out, WriteContext& ctx) {
    // Equal ends collapse to one colour, which reads back as the same two ends.
    if (in.min == in.max)
        out.value = FieldIO<Color>::Write(in.min, ctx);
    else
        out.value = nlohmann::ordered_json::array(
            {FieldIO<Color>::Write(in.min, ctx), FieldIO<Color>::Write(in.max, ctx)});
}

} // namespace ec
