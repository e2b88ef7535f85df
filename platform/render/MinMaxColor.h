#pragma once
// MinMaxColor: a colour that is either a constant or drawn at random between two ends, as particle settings
// take it. Scene data writes a constant as a colour ("#FFFFFF") and a range as a list of two
// (["#FFFFFF", "#FF000080"]).

#include "FieldIO.h"
#include "Math.h"

namespace ec {

struct MinMaxColor {
    Color min = Color::White();
    Color max = Color::White();
    MinMaxColor() = default;
    MinMaxColor(Color constant) : min(constant), max(constant) {}
    MinMaxColor(Color lo, Color hi) : min(lo), max(hi) {}
    bool operator==(const MinMaxColor&) const = default;
    Color Evaluate(float t) const { return Color::Lerp(min, max, t); }
};

template <>
struct FieldIO<MinMaxColor> {
    static void Read(const nlohmann::json& j, MinMaxColor& out, LoadContext& ctx) {
        if (j.is_array() && j.size() == 2 && !j[0].is_number()) {
            FieldIO<Color>::Read(j[0], out.min, ctx);
            FieldIO<Color>::Read(j[1], out.max, ctx);
        } else {
            Color c;
            FieldIO<Color>::Read(j, c, ctx);
            out = c;
        }
    }
};

} // namespace ec
