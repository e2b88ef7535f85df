// The type information of the core's own component, the transform every object has.
#include "Transform.h"
#include "TypeBuilder.h"

namespace ec {

EC_DEFINE_TYPE(Transform)

} // namespace ec
