#pragma once
// OnceLog: warnings that one animator (or clip player) writes at most once per subject, so that a wrong
// parameter name set every frame leaves one line in the log, not one per frame.

#include <string>
#include <string_view>
#include <unordered_set>

namespace ec {

class OnceLog {
public:
    // Writes the warning the first time `key` is seen; true when it wrote.
    bool Warn(const std::string& key, std::string_view message);
    bool Seen(const std::string& key) const { return seen.count(key) != 0; }

private:
    std::unordered_set<std::string> seen;
};

} // namespace ec
