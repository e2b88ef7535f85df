/*
 * Brings the toolkit's component types together in one source file, in two separate steps. The
 * EC_DEFINE_TYPE lines stand at namespace scope, one per concrete component class, while the
 * Register calls run only when RegisterToolkitTypes is called. The component headers are included
 * so that both steps see the complete classes.
 */
#include "toolkit/ToolkitTypes.h"

#include "TypeBuilder.h"
#include "toolkit/AnimationControllEntity.h"
#include "toolkit/AnimatorAddon.h"
#include "toolkit/AnimatorControllEntity.h"
#include "toolkit/CollectorScript.h"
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
#include "toolkit/SwipeSystem.h"
#include "toolkit/TapSpawner.h"
#include "toolkit/WayLink.h"
#include "toolkit/WayPoint.h"
#include "toolkit/WayPointSystem.h"

namespace ec {

// These lines sit inside namespace ec because they name the classes unqualified. The template
// bases Singleton and SingletonBehaviour have no line here: they supply their own Super and
// kTypeName, and only concrete components are listed.
EC_DEFINE_TYPE(AnimationControllEntity)
EC_DEFINE_TYPE(AnimatorAddon)
EC_DEFINE_TYPE(AnimatorControllEntity)
EC_DEFINE_TYPE(CollectorScript)
EC_DEFINE_TYPE(CoroutineActions)
EC_DEFINE_TYPE(DebugDisabler)
EC_DEFINE_TYPE(DebugTool)
EC_DEFINE_TYPE(DebugToolAdapter)
EC_DEFINE_TYPE(DevsManager)
EC_DEFINE_TYPE(IndependedMoveSystem)
EC_DEFINE_TYPE(MyDontDestroy)
EC_DEFINE_TYPE(MyRename)
EC_DEFINE_TYPE(PathFinder)
EC_DEFINE_TYPE(PathFindingPoint)
EC_DEFINE_TYPE(PlayAnim)
EC_DEFINE_TYPE(QLog)
EC_DEFINE_TYPE(RepeatMoveScript)
EC_DEFINE_TYPE(RigidbodyReuse)
EC_DEFINE_TYPE(SelfDestroy)
EC_DEFINE_TYPE(SwipeSystem)
EC_DEFINE_TYPE(TapSpawner)
EC_DEFINE_TYPE(WayLink)
EC_DEFINE_TYPE(WayPoint)
EC_DEFINE_TYPE(WayPointSystem)

void RegisterToolkitTypes() {
    // Registration is explicit, and a definition line above adds no call here. A new component
    // that this function is to register therefore needs its header included, a definition line and
    // a call of its own. The calls run in the order written, alphabetical by class name, and
    // repeat in full if the function is called again.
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
