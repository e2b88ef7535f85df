#include "TypeName.h"

namespace ec::detail {

std::string CleanTypeName(std::string_view pf) {
    // GCC and Clang write "... [with T = ns::Name; ...]" or "... [T = ns::Name]".
    size_t start = pf.find("T = ");
    if (start == std::string_view::npos)
        return std::string(pf);
    start += 4;
    size_t end = pf.find_first_of(";]", start);
    std::string_view full = pf.substr(start, end - start);
    // Drop template arguments before looking for the last scope.
    size_t angle = full.find('<');
    std::string_view head = angle == std::string_view::npos ? full : full.substr(0, angle);
    size_t colon = head.rfind("::");
    return std::string(colon == std::string_view::npos ? full : full.substr(colon + 2));
}

} // namespace ec::detail
