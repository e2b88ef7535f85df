#pragma once
// RepeatMoveScript: sends its own object along a polyline again and again through the move system
// (IndependedMoveSystem::DoRepeativeMove), over the positions its path nodes have at the filing.

#include "Engine.h"

#include <functional>
#include <vector>

namespace ec {

class RepeatMoveScript : public Behaviour {
    EC_COMPONENT(RepeatMoveScript, Behaviour)

    // Files the travel on the first frame.
    bool isActive = true;
    std::vector<Ref<Transform>> path;
    float duration = 4;              // seconds of one travel
    Vector2 randomTimeRepeat{5, 10}; // bounds of a whole cycle, travel included, seconds
    bool isSmooth = false;
    bool isAlsoRotate = false;
    float rotationSpeed = 15;

    template <class V>
    void Reflect(V& v) {
        v.Field("isActive", isActive);
        v.Field("path", path);
        v.Field("duration", duration);
        v.Field("randomTimeRepeat", randomTimeRepeat);
        v.Field("isSmooth", isSmooth);
        v.Field("isAlsoRotate", isAlsoRotate);
        v.Field("rotationSpeed", rotationSpeed);
        v.Method("Run", static_cast<void (RepeatMoveScript::*)()>(&RepeatMoveScript::Run));
    }

    // Files the travel with these fields, whatever isActive says; actionOnEnd marks each restart.
    void Run(std::function<void()> actionOnEnd);
    void Run() { Run({}); }

protected:
    void Start() override;
};

} // namespace ec
