#pragma once
// InputSource: something that produces input events by game time (a script of timed events). The input
// step asks every source for the events due up to the frame's game time.

#include "InputEvent.h"

#include <vector>

namespace ec {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events due at or before time (seconds of game time) that were not given out yet.
    virtual void Poll(double time, std::vector<InputEvent>& out) = 0;
    // True when nothing more will come.
    virtual bool Finished() const { return false; }
};

} // namespace ec
