#include "GameApp.h"

#include "toolkit/ToolkitTypes.h"

namespace ec {

void RegisterAllTypes() { RegisterToolkitTypes(); }

} // namespace ec
