/*
 * Each change of look passes through SetOutlook: the list check, the clamp, the no-change test,
 * taking the button once, then writing to the button, its image and the objects below it.
 * ChangeCurrentOutlookText works on the outlook stored there, so it does nothing until one has
 * been applied.
 */
#include "ui/ButtonOutlook.h"

#include "Image.h"
#include "Log.h"

namespace ec {

void ButtonOutlook::Awake() {
    if (CheckInitialization())
        SetDefaultOutlook();
}

bool ButtonOutlook::CheckInitialization() {
    if (isCheckedOutlookInitialization)
        return true;
    // The flag is set only on success, so an empty list is tested and logged again on each call,
    // and one filled later is still accepted.
    if (!outlooks.empty()) {
        isCheckedOutlookInitialization = true;
        return true;
    }
    Log::Error("Outlooks not initialized");
    return false;
}

int32_t ButtonOutlook::Clamped(int32_t id) const {
    // With three outlooks, id 5 becomes 2 and id -1 becomes 0. An empty list would make the upper
    // bound -1, so callers test for that first.
    return Mathf::Clamp(id, 0, static_cast<int32_t>(outlooks.size()) - 1);
}

void ButtonOutlook::SetDefaultOutlook() {
    if (!outlooks.empty())
        currentOutlookId = Clamped(defaultOutlookId);
    // Forced, because currentOutlookId already equals the clamped default here and an unforced
    // call would return early.
    SetOutlook(defaultOutlookId, true);
}

bool ButtonOutlook::AttachButton() {
    if (isButtonAttached)
        return true;
    Button* own = gameObject().GetComponent<Button>();
    if (!own) {
        Log::Error("Button not attached for ButtonOutlook " + gameObject().name);
        return false;
    }
    button = own;
    isButtonAttached = true;
    childObjects.clear();
    gameObject().ForEachInTree(
        [&](GameObject& go) {
            // The button's own object is left out, since hiding it with the others would switch
            // off the button itself.
            if (&go != &gameObject() && go.ActiveInHierarchy())
                childObjects.emplace_back(&go);
        },
        false);
    return true;
}

void ButtonOutlook::SetOutlook(int32_t id, bool forced) {
    if (!CheckInitialization())
        return;
    id = Clamped(id);
    if (!forced && id == currentOutlookId)
        return;
    if (!AttachButton())
        return;
    // This is a copy, so later edits to outlooks show only once an outlook is applied again.
    currentOutlook = outlooks[static_cast<size_t>(id)];
    currentOutlookId = id;

    button->interactable = currentOutlook->isInteractable;
    Graphic* target = button->targetGraphic.Get();
    if (!target)
        target = button->gameObject().GetComponent<Image>();
    if (auto* image = dynamic_cast<Image*>(target)) {
        image->sprite = currentOutlook->sprite;
        image->color = currentOutlook->color;
    }
    // Hiding comes before showing, so an object that is in both lists ends up active.
    for (const Ref<GameObject>& child : childObjects)
        if (GameObject* go = child.Get())
            go->SetActive(false);
    for (const Ref<GameObject>& shown : currentOutlook->gosToActivate)
        if (GameObject* go = shown.Get())
            go->SetActive(true);
}

void ButtonOutlook::ChangeCurrentOutlookText(int32_t textId, const std::string& text) {
    if (!currentOutlook || textId < 0 || static_cast<size_t>(textId) >= currentOutlook->texts.size())
        return;
    if (Text* label = currentOutlook->texts[static_cast<size_t>(textId)].Get())
        label->text = text;
}

} // namespace ec
