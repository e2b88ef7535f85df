#include "PhysicsTest.h"

#include "TypeBuilder.h"

// The type information of the shared test components, built once for the test program.
namespace ec::test {

EC_DEFINE_TYPE(TriggerProbe)
EC_DEFINE_TYPE(TransformMover)

} // namespace ec::test
