#pragma once
// PanelBase: a pop-up window that opens and closes by the bool "IsOpen" of its animation state machine.
// Its operations are entry points for scene buttons and animation events; no game code calls them. Each
// opening and each reward gives a medium-impact haptic.

#include "Animator.h"
#include "Button.h"
#include "TypeInfo.h"

#include <string>
#include <string_view>

namespace ec {

class PanelBase : public Behaviour {
    EC_COMPONENT(PanelBase, Behaviour)

    static constexpr std::string_view kIsOpen = "IsOpen";

    // Closes the window; may be absent.
    Ref<Button> closePanelButton;
    Ref<Animator> panelAnimator;
    // True between OpenPanel and ClosePanel.
    bool panelIsOpen = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("closePanelButton", closePanelButton);
        v.Field("panelAnimator", panelAnimator);
        v.Method("OpenPanel", &PanelBase::OpenPanel);
        v.Method("ClosePanel", &PanelBase::ClosePanel);
        v.Method("GetReward", &PanelBase::GetReward);
        v.Method("GetDoubleReward", &PanelBase::GetDoubleReward);
    }

    // memberName is accepted for the scene bindings and not used.
    void OpenPanel(std::string memberName);
    void ClosePanel();
    void GetReward();
    void GetDoubleReward();

protected:
    // The close button's run-time listeners are replaced by ClosePanel.
    void Start() override;
};

} // namespace ec
