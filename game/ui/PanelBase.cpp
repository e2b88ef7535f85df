/*
 * Drives a pop-up through its animator, with panelIsOpen mirroring the bool sent to it. GetReward
 * closes the window, while GetDoubleReward gives only the haptic and leaves it open.
 */
#include "ui/PanelBase.h"

#include "Haptics.h"

namespace ec {

void PanelBase::Start() {
    if (!closePanelButton)
        return;
    closePanelButton->onClick.RemoveAllListeners();
    // The listener checks this reference before use, so it does nothing if the panel is gone.
    Ref<PanelBase> self = this;
    closePanelButton->onClick.AddListener([self] {
        if (self)
            self->ClosePanel();
    });
}

void PanelBase::OpenPanel(std::string /*memberName*/) {
    Haptics::MediumImpact();
    panelAnimator->SetBool(kIsOpen, true);
    panelIsOpen = true;
}

void PanelBase::ClosePanel() {
    panelAnimator->SetBool(kIsOpen, false);
    panelIsOpen = false;
}

void PanelBase::GetReward() {
    ClosePanel();
    Haptics::MediumImpact();
}

void PanelBase::GetDoubleReward() {
    Haptics::MediumImpact();
}

} // namespace ec
