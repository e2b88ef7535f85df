#include "prototypes/physics/PhysicsDemoTypes.h"

#include "prototypes/physics/CreateBoxColliderByInternals.h"
#include "prototypes/physics/ParticleSystemPhysicsDemo.h"
#include "prototypes/physics/PhysicsDemo.h"
#include "prototypes/physics/PhysicsDemoDriver.h"
#include "prototypes/physics/PingPongPhysic.h"
#include "prototypes/physics/TestAnimator.h"
#include "prototypes/physics/TestCorExecOrder.h"

namespace ec {

void RegisterPhysicsDemoTypes() {
    TypeRegistry::Register<CreateBoxColliderByInternals>();
    TypeRegistry::Register<ParticleSystemPhysicsDemo>();
    TypeRegistry::Register<PhysicsDemo>();
    TypeRegistry::Register<PhysicsDemoDriver>();
    TypeRegistry::Register<PingPongPhysic>();
    TypeRegistry::Register<TestAnimator>();
    TypeRegistry::Register<TestCorExecOrder>();
}

} // namespace ec
