#include "Transform.h"
#include "TypeBuilder.h"

namespace ec {

EC_DEFINE_TYPE(Transform)

} // namespace ec
