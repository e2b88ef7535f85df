#include "GameApp.h"

namespace ec {

void RegisterAllTypes() {}

} // namespace ec
