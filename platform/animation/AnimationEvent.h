#pragma once
// AnimationEvent: a call a clip makes while it plays. At `time` seconds into the clip, the operation named
// `functionName` is called on every component of the playing object whose reflection offers it (the
// v.Method entries of its Reflect), with `arg` as its argument (none, bool, int, float or text).

#include "TypeInfo.h"

#include <string>

namespace ec {

struct AnimationEvent {
    float time = 0; // seconds from the start of the clip
    std::string functionName;
    MethodArg arg;
};

} // namespace ec
