/*
 * Fetches the level through the manager singleton afresh on every call.
 */
#include "race/CurrentLevel.h"

#include "flow/Level.h"
#include "flow/LevelManager.h"

namespace ec {

const Level& CurrentLevel() {
    return *LevelManager::Instance()->currentLevel;
}

} // namespace ec
