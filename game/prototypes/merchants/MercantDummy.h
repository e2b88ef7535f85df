#pragma once
// MercantDummy: a decorative merchant that walks its path again and again (through its RepeatMoveScript),
// dressed for location `level`; each restart of the path dresses it again.

#include "Engine.h"
#include "prototypes/merchants/Mercant.h"
#include "toolkit/RepeatMoveScript.h"

#include <cstdint>

namespace ec {

class MercantDummy : public Behaviour {
    EC_COMPONENT(MercantDummy, Behaviour)

    Ref<Mercant> mercant;
    Ref<RepeatMoveScript> repeatMoveScript;
    int32_t level = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("mercant", mercant);
        v.Field("repeatMoveScript", repeatMoveScript);
        v.Field("level", level);
    }

protected:
    void OnEnable() override;

private:
    void Dress();
};

} // namespace ec
