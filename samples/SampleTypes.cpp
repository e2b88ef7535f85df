/*
 * Defines the sample component types and registers both with the TypeRegistry in one call.
 */
#include "SampleTypes.h"

#include "Blinker.h"
#include "Spinner.h"
#include "TypeBuilder.h"

namespace ec {

EC_DEFINE_TYPE(Blinker)
EC_DEFINE_TYPE(Spinner)

void RegisterSampleTypes() {
    TypeRegistry::Register<Blinker>();
    TypeRegistry::Register<Spinner>();
}

} // namespace ec
