#include "LogValue.h"

#include <fmt/format.h>

namespace ec {

std::string LogValue(std::string_view value) {
    if (value.size() <= logValueBytes)
        return std::string(value);
    size_t cut = logValueBytes;
    // Back up to the start of a UTF-8 sequence, so the prefix never ends inside a character.
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return fmt::format("{}... ({} bytes)", value.substr(0, cut), value.size());
}

} // namespace ec
