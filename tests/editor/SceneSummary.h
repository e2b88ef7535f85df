#pragma once
// One line per object and per component of a live tree, with every field of a plain value type, for
// comparing two trees (a scene before and after an edit, a file before and after a save).

#include "Engine.h"

#include <string>
#include <vector>

namespace ec::test {

std::vector<std::string> SummaryOf(GameObject& root);
std::vector<std::string> SummaryOf(Scene& scene);
// The first line where two summaries part, both sides; empty when they are the same.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b);

} // namespace ec::test
