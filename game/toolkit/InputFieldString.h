#pragma once
// InputFieldString: a named reference to a text input field (see NamedReference.h).

#include "InputField.h"
#include "toolkit/NamedReference.h"

namespace ec {

struct InputFieldString : NamedReferenceOf<InputField> {};

} // namespace ec
