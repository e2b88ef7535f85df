#pragma once
// MercantMover: selects one of the spawned merchants at a time, brings it to the current location's first
// entry point and sends it off with its take-self animation.

#include "Engine.h"
#include "toolkit/SingletonBehaviour.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ec {

class MercantMover : public SingletonBehaviour<MercantMover> {
    EC_COMPONENT(MercantMover, SingletonBehaviour<MercantMover>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};
    static inline bool isDebug = false;
    static inline Color debugColor{0.3f, 0.7f, 0.9f, 1};

    using Actions = std::vector<std::function<void()>>;

    // One list of actions per merchant (three, empty, made by the set-up).
    std::vector<Actions> moveActions;

    template <class V>
    void Reflect(V& v) {
        v.Method("MoveMercantIn", &MercantMover::MoveMercantIn);
        v.Method("MoveMercantOut", &MercantMover::MoveMercantOut);
        v.Method("InitMercantPositions", &MercantMover::InitMercantPositions);
        v.Method("SelectNextMercant", &MercantMover::SelectNextMercant);
    }

    int32_t SelectedMercantId() const { return selectedMercantId; }

    // Puts merchant `index` on the current location's first entry point, walking, and holds the input.
    void MoveMercantIn(int index);
    // The merchant and the player figure play their take-self animations.
    void MoveMercantOut(int index);
    void InitMercantPositions();
    // The next merchant (after the third, the first), only while the game is playing.
    void SelectNextMercant();

private:
    int32_t selectedMercantId = 0;

    void Initialize() override;
};

} // namespace ec
