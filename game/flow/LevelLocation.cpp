/*
 * Switches between locations by hiding the previous one before the new one is shown.
 */
#include "flow/LevelLocation.h"

namespace ec {

void LevelLocation::Activate() {
    if (LevelLocation* current = Current.Get(); current && current != this)
        current->gameObject().SetActive(false);
    Current = this;
    gameObject().SetActive(true);
}

} // namespace ec
