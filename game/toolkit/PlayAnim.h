#pragma once
// PlayAnim: fires a trigger parameter of its object's state machine when the object is tapped (clicked
// through the object's pointer event relay, an EventTrigger, added when the object has none).

#include "Engine.h"

#include <string>

namespace ec {

class PlayAnim : public Behaviour {
    EC_COMPONENT(PlayAnim, Behaviour)

    std::string parameterName;

    template <class V>
    void Reflect(V& v) {
        v.Field("parameterName", parameterName);
    }

protected:
    void Start() override;
};

} // namespace ec
