/*
 * Switches the pause window and passes the resume press on as a flag that is polled, not as a
 * callback.
 */
#include "ui/PausePanel.h"

#include "Engine.h"

namespace ec {

Ref<PausePanel> PausePanel::Current() {
    return FindObjectOfType<PausePanel>();
}

void PausePanel::Show() {
    // Drops a request nobody took, so an old press cannot end the new pause.
    resumeRequested = false;
    if (GameObject* go = content.Get())
        go->SetActive(true);
}

void PausePanel::Hide() {
    if (GameObject* go = content.Get())
        go->SetActive(false);
}

bool PausePanel::IsShown() const {
    const GameObject* go = content.Get();
    // Content that is active itself but sits under an inactive parent counts as not shown.
    return go && go->ActiveInHierarchy();
}

void PausePanel::OnClick_Resume() {
    Hide();
    resumeRequested = true;
}

void PausePanel::OnClick_Quit() {
    Engine::Current().Quit();
}

bool PausePanel::TakeResumeRequest() {
    const bool taken = resumeRequested;
    resumeRequested = false;
    return taken;
}

} // namespace ec
