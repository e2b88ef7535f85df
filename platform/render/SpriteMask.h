#pragma once
// SpriteMask: holds the sprite whose shape is meant to limit where masked sprites show, for the tools that
// write a mask at run time. The renderer does not cut sprites by it yet: it draws nothing itself.

#include "Engine.h"
#include "Sprite.h"

#include <memory>

namespace ec {

class SpriteMask : public Behaviour {
    EC_COMPONENT(SpriteMask, Behaviour)

    std::shared_ptr<Sprite> sprite;

    template <class V>
    void Reflect(V& v) {
        v.Field("sprite", sprite);
    }
};

} // namespace ec
