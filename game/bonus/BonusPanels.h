#pragma once
// BonusPanels: how the bonus features reach the interface's panel records (the side buttons, the roulette
// prize window and the time gift window). The records belong to the UI manager, which derives from
// GeneratedUI and binds them in its set-up; while the UI manager is the stand-in that does not, the first
// GeneratedUI component of the loaded scenes serves instead. Null when neither exists; callers then leave
// the interface alone.

#include "ui/GeneratedUI.h"

namespace ec {

class BonusPanels {
public:
    static GeneratedUI* Records();
};

} // namespace ec
