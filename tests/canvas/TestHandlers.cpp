#include "TestHandlers.h"

#include "TypeBuilder.h"

// The type information of the shared test components, built once for the test program.
namespace ec::test {

EC_DEFINE_TYPE(Counter)
EC_DEFINE_TYPE(PressWatcher)

} // namespace ec::test
