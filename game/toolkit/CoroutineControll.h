#pragma once
// CoroutineControll: the registry record of a deferred action started under a caller-chosen id.

#include "Routine.h"

#include <cstdint>

namespace ec {

struct CoroutineControll {
    int32_t id = 0;
    RoutineHandle coroutine; // empty when the routine ended within its first step
    int32_t frame = 0;       // the frame counter when the routine was registered
};

} // namespace ec
