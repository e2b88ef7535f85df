#include "tools/rig/RigTypes.h"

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

void RegisterRigTypes() {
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
