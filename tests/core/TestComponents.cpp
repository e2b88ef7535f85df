#include "TestComponents.h"

#include "TypeBuilder.h"

// The type information of the shared test components, built once for the test program.
namespace ec::test {

EC_DEFINE_TYPE(Recorder)
EC_DEFINE_TYPE(Holder)

void RegisterTestComponents() {
    TypeRegistry::Register<Recorder>();
    TypeRegistry::Register<Holder>();
}

} // namespace ec::test
