#pragma once
// ButtonOutlook: switches the whole look of the button on its object between configured outlooks: whether
// it is interactable, its target image's sprite and colour, which of the objects below the button are
// shown, and which labels belong to the look (for ChangeCurrentOutlookText). On the first SetOutlook it
// takes the button and records the objects below it that are active at that moment; each later change
// hides all of those and then shows the chosen outlook's objects, so every object a look needs (labels
// inside a group too) is listed in its gosToActivate. The default outlook is applied on creation. It is the
// upgrade system's OutlookSwitch: the upgrade buttons show their price and level through it.

#include "Button.h"
#include "Sprite.h"
#include "Text.h"
#include "TypeInfo.h"
#include "economy/OutlookSwitch.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ec {

class ButtonOutlook : public Behaviour, public OutlookSwitch {
    EC_COMPONENT(ButtonOutlook, Behaviour)

    struct Outlook {
        bool isInteractable = true;
        std::shared_ptr<Sprite> sprite;
        Color color = Color::White();
        std::vector<Ref<GameObject>> gosToActivate;
        std::vector<Ref<Text>> texts;

        template <class V>
        void Reflect(V& v) {
            v.Field("isInteractable", isInteractable);
            v.Field("sprite", sprite);
            v.Field("color", color);
            v.Field("gosToActivate", gosToActivate);
            v.Field("texts", texts);
        }
    };

    // ---- scene values ----
    std::vector<Outlook> outlooks;
    int32_t defaultOutlookId = 0;

    // ---- state ----
    Ref<Button> button;
    std::optional<Outlook> currentOutlook;
    int32_t currentOutlookId = 0;
    bool isButtonAttached = false;
    std::vector<Ref<GameObject>> childObjects;
    bool isCheckedOutlookInitialization = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("outlooks", outlooks);
        v.Field("defaultOutlookId", defaultOutlookId);
        v.Method("SetDefaultOutlook", &ButtonOutlook::SetDefaultOutlook);
    }

    // Applies outlook id (clamped to the list); with forced false, the current id changes nothing.
    void SetOutlook(int32_t id, bool forced) override;
    void SetDefaultOutlook();
    // True once the outlook list has been found non-empty; otherwise logs "Outlooks not initialized".
    bool CheckInitialization();
    // Sets label textId of the current outlook; nothing when there is no such label.
    void ChangeCurrentOutlookText(int32_t textId, const std::string& text) override;

protected:
    void Awake() override;

private:
    int32_t Clamped(int32_t id) const;
    bool AttachButton();
};

} // namespace ec
