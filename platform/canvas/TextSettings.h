#pragma once
// TextSettings: how a text is laid out in its rectangle: size (canvas units per em), line spacing,
// anchor of the block in the rectangle, wrapping at the rectangle's width, dropping lines that do not fit
// its height, best fit, and colour tags (<color=#RRGGBB>...</color>).

#include "FieldTraits.h"
#include "Math.h"

#include <array>
#include <utility>

namespace ec {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::pair<int, const char*>, 9> values{{{0, "UpperLeft"},
                                                                        {1, "UpperCenter"},
                                                                        {2, "UpperRight"},
                                                                        {3, "MiddleLeft"},
                                                                        {4, "MiddleCenter"},
                                                                        {5, "MiddleRight"},
                                                                        {6, "LowerLeft"},
                                                                        {7, "LowerCenter"},
                                                                        {8, "LowerRight"}}};
};
template <>
struct EnumNames<HorizontalWrapMode> {
    static constexpr std::array<std::pair<int, const char*>, 2> values{{{0, "Wrap"}, {1, "Overflow"}}};
};
template <>
struct EnumNames<VerticalWrapMode> {
    static constexpr std::array<std::pair<int, const char*>, 2> values{{{0, "Truncate"}, {1, "Overflow"}}};
};

struct TextSettings {
    float fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;
    bool richText = true;
    Color color = Color::White();
};

} // namespace ec
