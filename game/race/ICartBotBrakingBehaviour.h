#pragma once
// ICartBotBrakingBehaviour: how the rival brakes, chosen when the level is created (CartStopBehaviour aims
// at a stop point, CartFallBehaviour lets it run over the edge). The rival's braking controller runs it once
// per frame of its braking stage.

namespace ec {

class ICartBotBrakingBehaviour {
public:
    virtual ~ICartBotBrakingBehaviour() = default;
    virtual void Update() = 0;
};

} // namespace ec
