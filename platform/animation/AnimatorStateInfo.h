#pragma once
// AnimatorStateInfo: what an Animator reports about the state it plays (or blends into) on layer 0.

#include <string>
#include <string_view>

namespace ec {

struct AnimatorStateInfo {
    std::string name;         // empty when the animator plays nothing
    float length = 0;         // seconds of the state's clip (1 for a state without a clip)
    float normalizedTime = 0; // playing time / length: the whole part counts completed loops
    float speed = 1;          // the state's speed times its speed parameter
    bool loop = false;

    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

} // namespace ec
