/*
 * Defines one set of comparisons shared by depth and stencil tests and, through EnumNames, pairs
 * each number with its name.
 */
#pragma once
// Comparison functions for depth and stencil tests, numbered as material properties such as
// "_StencilComp" carry them (6 is "not equal").

#include "FieldTraits.h"

#include <array>
#include <utility>

namespace ec {

// The numbers are fixed: material properties carry them as plain integers, and the name table
// below repeats them by hand, so a change here has to be made there too.
enum class CompareFunction {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

template <>
struct EnumNames<CompareFunction> {
    // The length is written out, so a tenth comparison needs its own pair and a 10 in place of the
    // 9.
    static constexpr std::array<std::pair<int, const char*>, 9> values{{{0, "Disabled"},
                                                                        {1, "Never"},
                                                                        {2, "Less"},
                                                                        {3, "Equal"},
                                                                        {4, "LessEqual"},
                                                                        {5, "Greater"},
                                                                        {6, "NotEqual"},
                                                                        {7, "GreaterEqual"},
                                                                        {8, "Always"}}};
};

} // namespace ec
