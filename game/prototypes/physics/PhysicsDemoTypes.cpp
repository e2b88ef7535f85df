/*
 * Gathers the type definitions of the physics demo components and registers them together.
 * Registration happens only when RegisterPhysicsDemoTypes is called, not as a side effect of the
 * definitions.
 */
#include "prototypes/physics/PhysicsDemoTypes.h"

#include "TypeBuilder.h"
#include "prototypes/physics/CreateBoxColliderByInternals.h"
#include "prototypes/physics/ParticleSystemPhysicsDemo.h"
#include "prototypes/physics/PhysicsDemo.h"
#include "prototypes/physics/PhysicsDemoDriver.h"
#include "prototypes/physics/PingPongPhysic.h"
#include "prototypes/physics/TestAnimator.h"
#include "prototypes/physics/TestCorExecOrder.h"

namespace ec {

// Each component is listed twice, defined here and registered below; a type added to one list
// belongs in the other too.
EC_DEFINE_TYPE(CreateBoxColliderByInternals)
EC_DEFINE_TYPE(ParticleSystemPhysicsDemo)
EC_DEFINE_TYPE(PhysicsDemo)
EC_DEFINE_TYPE(PhysicsDemoDriver)
EC_DEFINE_TYPE(PingPongPhysic)
EC_DEFINE_TYPE(TestAnimator)
EC_DEFINE_TYPE(TestCorExecOrder)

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
