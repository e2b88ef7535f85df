#pragma once
// MinMaxColor: a colour that is either a constant or drawn at random between two ends, as particle settings
// take it. Scene data writes a constant as a colour ("#FFFFFF") and a range as a list of two
// (["#FFFFFF", "#FF000080"]).

#include "FieldTraits.h"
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

void ReadField(const FieldJson& j, MinMaxColor& out, LoadContext& ctx);
void WriteField(const MinMaxColor& in, FieldJsonOut& out, WriteContext& ctx);

} // namespace ec
