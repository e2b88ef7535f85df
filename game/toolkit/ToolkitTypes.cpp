#include "toolkit/ToolkitTypes.h"

#include "toolkit/AnimationControllEntity.h"
#include "toolkit/AnimatorAddon.h"
#include "toolkit/AnimatorControllEntity.h"
#include "toolkit/CoroutineActions.h"
#include "toolkit/DebugDisabler.h"
#include "toolkit/DebugTool.h"
#include "toolkit/DebugToolAdapter.h"
#include "toolkit/DevsManager.h"
#include "toolkit/IndependedMoveSystem.h"
#include "toolkit/MyDontDestroy.h"
#include "toolkit/MyRename.h"
#include "toolkit/PathFinder.h"
#include "toolkit/PathFindingPoint.h"
#include "toolkit/PlayAnim.h"
#include "toolkit/QLog.h"
#include "toolkit/RepeatMoveScript.h"
#include "toolkit/RigidbodyReuse.h"
#include "toolkit/SelfDestroy.h"
#include "toolkit/WayLink.h"
#include "toolkit/WayPoint.h"
#include "toolkit/WayPointSystem.h"

namespace ec {

void RegisterToolkitTypes() {
    TypeRegistry::Register<AnimationControllEntity>();
    TypeRegistry::Register<AnimatorAddon>();
    TypeRegistry::Register<AnimatorControllEntity>();
    TypeRegistry::Register<CoroutineActions>();
    TypeRegistry::Register<DebugDisabler>();
    TypeRegistry::Register<DebugTool>();
    TypeRegistry::Register<DebugToolAdapter>();
    TypeRegistry::Register<DevsManager>();
    TypeRegistry::Register<IndependedMoveSystem>();
    TypeRegistry::Register<MyDontDestroy>();
    TypeRegistry::Register<MyRename>();
    TypeRegistry::Register<PathFinder>();
    TypeRegistry::Register<PathFindingPoint>();
    TypeRegistry::Register<PlayAnim>();
    TypeRegistry::Register<QLog>();
    TypeRegistry::Register<RepeatMoveScript>();
    TypeRegistry::Register<RigidbodyReuse>();
    TypeRegistry::Register<SelfDestroy>();
    TypeRegistry::Register<WayLink>();
    TypeRegistry::Register<WayPoint>();
    TypeRegistry::Register<WayPointSystem>();
}

} // namespace ec
