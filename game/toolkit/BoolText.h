#pragma once
// The text of a truth value in trace and log lines: "True" or "False", capitalised as the game's trace lines
// write them everywhere.

namespace ec {

inline const char* BoolText(bool value) {
    return value ? "True" : "False";
}

} // namespace ec
