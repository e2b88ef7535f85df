/*
 * Turns numbers given as text into money labels. Both ChangeTextFormat forms go through Formatted,
 * which parses the text, and then FormatMoney; the label is assigned only after a successful
 * parse, so bad input never blanks it.
 */
#include "ui/GenericUI.h"

#include "Log.h"
#include "NumberCulture.h"
#include "economy/Utility.h"

namespace ec {

namespace {
bool Formatted(std::string_view value, std::string& out) {
    std::optional<double> number = NumberCulture::ParseDouble(value);
    if (!number) {
        Log::Errorf("GenericUI.ChangeTextFormat: \"{}\" is not a number", value);
        return false;
    }
    out = GenericUI::FormatMoney(*number);
    return true;
}
} // namespace

std::string GenericUI::FormatMoney(double value) {
    // FormatK can return no text; that case becomes an empty string.
    return Utility::FormatK(value, "N0", 1000, 1000, false, true).value_or("");
}

void GenericUI::ChangeTextFormat(Text& text, std::string_view value, std::string_view additional) {
    std::string formatted;
    if (Formatted(value, formatted))
        text.text = formatted + std::string(additional);
}

void GenericUI::ChangeTextFormat(Text& text, std::string_view value, std::string_view perfix,
                                 std::string_view posfix) {
    // With perfix "+", posfix "/s" and value "1500" the label reads "+1.50k/s".
    std::string formatted;
    if (Formatted(value, formatted))
        text.text = std::string(perfix) + formatted + std::string(posfix);
}

} // namespace ec
