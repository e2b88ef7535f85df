#pragma once
// MinMaxFloat: a number that is either a constant or drawn at random between two ends, as particle
// settings take it. Scene data writes a constant as a number (2) and a range as a list ([1, 2]).

#include "FieldTraits.h"
#include "Math.h"

namespace ec {

struct MinMaxFloat {
    float min = 0;
    float max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float constant) : min(constant), max(constant) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    bool operator==(const MinMaxFloat&) const = default;
    // t in 0..1 picks between the ends.
    float Evaluate(float t) const { return min + (max - min) * t; }
    float constant() const { return max; }
};

// Scene data: a number or [min, max].
void ReadField(const FieldJson& j, MinMaxFloat& out, LoadContext& ctx);
void WriteField(const MinMaxFloat& in, FieldJsonOut& out, WriteContext& ctx);

} // namespace ec
