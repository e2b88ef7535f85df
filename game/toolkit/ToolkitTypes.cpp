#include "toolkit/ToolkitTypes.h"

#include "toolkit/CoroutineActions.h"
#include "toolkit/DebugDisabler.h"
#include "toolkit/DebugTool.h"
#include "toolkit/DebugToolAdapter.h"
#include "toolkit/DevsManager.h"
#include "toolkit/IndependedMoveSystem.h"
#include "toolkit/MyDontDestroy.h"
#include "toolkit/MyRename.h"
#include "toolkit/QLog.h"
#include "toolkit/RepeatMoveScript.h"
#include "toolkit/RigidbodyReuse.h"
#include "toolkit/SelfDestroy.h"

namespace ec {

void RegisterToolkitTypes() {
    TypeRegistry::Register<CoroutineActions>();
    TypeRegistry::Register<DebugDisabler>();
    TypeRegistry::Register<DebugTool>();
    TypeRegistry::Register<DebugToolAdapter>();
    TypeRegistry::Register<DevsManager>();
    TypeRegistry::Register<IndependedMoveSystem>();
    TypeRegistry::Register<MyDontDestroy>();
    TypeRegistry::Register<MyRename>();
    TypeRegistry::Register<QLog>();
    TypeRegistry::Register<RepeatMoveScript>();
    TypeRegistry::Register<RigidbodyReuse>();
    TypeRegistry::Register<SelfDestroy>();
}

} // namespace ec
