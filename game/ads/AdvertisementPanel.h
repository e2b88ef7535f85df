#pragma once
// AdvertisementPanel: the full-screen stand-in of an advertisement shown by the demo provider. It covers
// the interface (its backdrop catches every click meant for the buttons below), counts `countdown` seconds
// of game time down on its label and only then lets its close button be pressed; pressing it runs the
// closing callback once and removes the panel. Built in code on its own top-most canvas.

#include "Engine.h"

#include <functional>
#include <string>

namespace ec {

class Button;
class Text;

class AdvertisementPanel : public Behaviour {
    EC_COMPONENT(AdvertisementPanel, Behaviour)

    static constexpr float kCountdown = 5;

    float remaining = kCountdown;
    Ref<Button> closeButton;
    Ref<Text> countdownText;

    // A new panel in the active scene; `closed` runs when the player closes it.
    static AdvertisementPanel& Open(const std::string& kind, std::function<void()> closed);
    // The panel on screen, if any.
    static Ref<AdvertisementPanel> Current();

    // Presses the close button as a click would; false while the countdown runs.
    bool PressClose();

protected:
    void Awake() override;
    void Update() override;

private:
    std::function<void()> onClosed;
    void Close();
    void ShowRemaining();
};

} // namespace ec
