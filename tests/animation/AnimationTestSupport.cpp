#include "AnimationTestSupport.h"

#include "TypeBuilder.h"

// The type information of the shared test components, built once for the test program.
namespace ec::test {

EC_DEFINE_TYPE(EventProbe)
EC_DEFINE_TYPE(StateSwitcher)
EC_DEFINE_TYPE(Tint)
EC_DEFINE_TYPE(IKProbe)

} // namespace ec::test
