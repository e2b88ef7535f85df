/*
 * Makes the rig components known to the engine's type system in two steps that cover the same
 * sixteen types. The EC_DEFINE_TYPE lines are expanded once per component at namespace scope, and
 * RegisterRigTypes passes each type to TypeRegistry when it is called. A further rig component
 * therefore needs its header included, a macro line and a Register call.
 */
#include "tools/rig/RigTypes.h"

#include "TypeBuilder.h"
#include "tools/rig/Bone.h"
#include "tools/rig/BoneCalculator.h"
#include "tools/rig/CenterOfMesh.h"
#include "tools/rig/CharacterChecker.h"
#include "tools/rig/ControllBonesScript.h"
#include "tools/rig/EasyConstrait.h"
#include "tools/rig/FromToRot.h"
#include "tools/rig/IKTest.h"
#include "tools/rig/PeriodicPush.h"
#include "tools/rig/QAnimator.h"
#include "tools/rig/QBone.h"
#include "tools/rig/QRemover.h"
#include "tools/rig/SimpleRememberTr.h"
#include "tools/rig/SkeletonDraw.h"
#include "tools/rig/SkinnedMeshAddon.h"
#include "tools/rig/SpecialRotationHandle.h"

namespace ec {

EC_DEFINE_TYPE(Bone)
EC_DEFINE_TYPE(BoneCalculator)
EC_DEFINE_TYPE(CenterOfMesh)
EC_DEFINE_TYPE(CharacterChecker)
EC_DEFINE_TYPE(ControllBonesScript)
EC_DEFINE_TYPE(EasyConstrait)
EC_DEFINE_TYPE(FromToRot)
EC_DEFINE_TYPE(IKTest)
EC_DEFINE_TYPE(PeriodicPush)
EC_DEFINE_TYPE(QAnimator)
EC_DEFINE_TYPE(QBone)
EC_DEFINE_TYPE(QRemover)
EC_DEFINE_TYPE(SimpleRememberTr)
EC_DEFINE_TYPE(SkeletonDraw)
EC_DEFINE_TYPE(SkinnedMeshAddon)
EC_DEFINE_TYPE(SpecialRotationHandle)

void RegisterRigTypes() {
    // The calls do not follow the alphabetical order of the macro lines above, so compare the two
    // lists by name, not by position, when adding or removing a type.
    TypeRegistry::Register<QBone>();
    TypeRegistry::Register<QAnimator>();
    TypeRegistry::Register<QRemover>();
    TypeRegistry::Register<SkinnedMeshAddon>();
    TypeRegistry::Register<CharacterChecker>();
    TypeRegistry::Register<Bone>();
    TypeRegistry::Register<BoneCalculator>();
    TypeRegistry::Register<ControllBonesScript>();
    TypeRegistry::Register<SkeletonDraw>();
    TypeRegistry::Register<SpecialRotationHandle>();
    TypeRegistry::Register<EasyConstrait>();
    TypeRegistry::Register<FromToRot>();
    TypeRegistry::Register<IKTest>();
    TypeRegistry::Register<CenterOfMesh>();
    TypeRegistry::Register<SimpleRememberTr>();
    TypeRegistry::Register<PeriodicPush>();
}

} // namespace ec
