#pragma once
// Runs a piece of a test in a forked child, for what cannot happen in the test process itself: being
// killed, or running without root's right to ignore file permissions. The child reports through its
// return text (empty for success), which the parent receives as the result.

#include <functional>
#include <string>

namespace ec::test {

// Forks; the child runs `body` and exits without running static destructors. Returns the child's text,
// or a description of how it ended abnormally.
std::string RunInChild(const std::function<std::string()>& body);

// As RunInChild, but the child first gives up root (becomes "nobody") when the tests run as root, so
// that file permissions apply to it. Without root, runs `body` in a child all the same.
std::string RunUnprivileged(const std::function<std::string()>& body);

} // namespace ec::test
