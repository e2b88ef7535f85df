#pragma once
// PausePanel: the small window over the game while the player has paused it with Escape: "PAUSED", a
// button that resumes and one that quits. The game's clock stands still while it is up, so it has no
// animation: Show and Hide switch its content (inactive in the scene data) on and off at once. The executable
// shows it on Escape and, while the game is paused, hands the pointer to the interface alone; Resume hides it
// and leaves a request that the executable takes (TakeResumeRequest) to end the pause, as Escape does; Quit
// asks the engine to quit, as Q does. It sits on the "PausePanel" object of the interface; its buttons call
// OnClick_Resume and OnClick_Quit through their scene data.

#include "Button.h"
#include "TypeInfo.h"

namespace ec {

class PausePanel : public Behaviour {
    EC_COMPONENT(PausePanel, Behaviour)

    // What Show and Hide switch on and off.
    Ref<GameObject> content;
    Ref<Button> resumeButton;
    Ref<Button> quitButton;

    template <class V>
    void Reflect(V& v) {
        v.Field("content", content);
        v.Field("resumeButton", resumeButton);
        v.Field("quitButton", quitButton);
        v.Method("OnClick_Resume", &PausePanel::OnClick_Resume);
        v.Method("OnClick_Quit", &PausePanel::OnClick_Quit);
    }

    // The panel of the loaded scenes, if any.
    static Ref<PausePanel> Current();

    void Show();
    void Hide();
    bool IsShown() const;

    void OnClick_Resume();
    void OnClick_Quit();
    // True once after Resume was pressed.
    bool TakeResumeRequest();

private:
    bool resumeRequested = false;
};

} // namespace ec
