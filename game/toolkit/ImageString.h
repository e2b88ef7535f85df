#pragma once
// ImageString: a named reference to an image (see NamedReference.h). The accessors act on the bound
// image and require it to be bound.

#include "Image.h"
#include "toolkit/NamedReference.h"

namespace ec {

struct ImageString : NamedReferenceOf<Image> {
    float fillAmount() const { return Value->FillAmount(); }
    void SetFillAmount(float value) const { Value->SetFillAmount(value); }
};

} // namespace ec
