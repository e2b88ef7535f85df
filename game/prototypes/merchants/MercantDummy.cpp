/*
 * Dresses its merchant and starts the walk animation when enabled, and again whenever the repeated
 * path calls back while the dummy still exists.
 */
#include "prototypes/merchants/MercantDummy.h"

namespace ec {

void MercantDummy::Dress() {
    if (!mercant)
        return;
    mercant->SetMercant(level);
    mercant->PlayWalk();
}

void MercantDummy::OnEnable() {
    Dress();
    if (!repeatMoveScript)
        return;
    Ref<MercantDummy> self(*this);
    repeatMoveScript->Run([self] {
        if (self)
            self->Dress();
    });
}

} // namespace ec
