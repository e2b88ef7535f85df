#pragma once
// The level in play, as the carts read their tuning from it. Throws NullReferenceError when the scene has
// no level manager or no level is in play.

namespace ec {

class Level;

const Level& CurrentLevel();

} // namespace ec
