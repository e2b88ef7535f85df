#pragma once
// RouletteWindow: the scene wiring of the roulette's interface. The side button panel's roulette button
// opens the wheel window (and its close button closes it); the spin button is the wheel's own. When a spin
// ends, the roulette prize window opens over the wheel with the prize; its take button pays the prize once
// and closes it, its take-twice button asks for the advertisement (RouletteGame::TakeRewardX2). The take
// buttons are hidden whenever the wheel window opens, so a prize is only paid after a spin. The windows show
// and hide by the scale of their content, (1, 1, 1) or (0, 0, 0).

#include "Button.h"
#include "GameObject.h"
#include "bonus/RouletteGame.h"

namespace ec {

class RouletteWindow : public Behaviour {
    EC_COMPONENT(RouletteWindow, Behaviour)

    Ref<RouletteGame> roulette;
    // Scaled to show and hide the wheel window.
    Ref<GameObject> content;
    Ref<Button> closeButton;
    Ref<Button> spinButton;

    template <class V>
    void Reflect(V& v) {
        v.Field("roulette", roulette);
        v.Field("content", content);
        v.Field("closeButton", closeButton);
        v.Field("spinButton", spinButton);
        v.Method("Open", &RouletteWindow::Open);
        v.Method("Close", &RouletteWindow::Close);
    }

    void Open();
    void Close();
    bool IsOpen() const;
    // The take button: pays the prize once and closes the prize window.
    void TakeReward();

protected:
    void Start() override;
    void Update() override;

private:
    bool wasSpinning = false;
};

} // namespace ec
