#include "ads/AdvertisementPanel.h"

#include "Button.h"
#include "Canvas.h"
#include "CanvasScaler.h"
#include "GraphicRaycaster.h"
#include "Image.h"
#include "RectTransform.h"
#include "Text.h"
#include "Time.h"

#include <cmath>

namespace ec {
namespace {

// An element stretched over the part of its parent between the anchors (fractions of the parent).
GameObject& Element(Scene& scene, const std::string& name, GameObject& parent, Vector2 min, Vector2 max) {
    GameObject& go = scene.CreateObject(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchorMin(min);
    rt.SetAnchorMax(max);
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
    return go;
}

Text& Label(GameObject& go, const std::string& text, int size) {
    Text& label = go.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = Color::White();
    return label;
}

// Panels in creation order. The automatic player asks for the current one every frame: a search of every
// object of the scenes would cost more than the rest of the frame together.
std::vector<Ref<AdvertisementPanel>>& Panels() {
    static std::vector<Ref<AdvertisementPanel>> panels;
    return panels;
}

} // namespace

AdvertisementPanel& AdvertisementPanel::Open(const std::string& kind, std::function<void()> closed) {
    Scene& scene = Engine::Current().ActiveScene();
    GameObject& root = scene.CreateObject("Advertisement");
    root.AddComponent<RectTransform>();
    // Above the game's interface, whatever order it was given.
    root.AddComponent<Canvas>().sortingOrder = 32000;
    root.AddComponent<CanvasScaler>();
    root.AddComponent<GraphicRaycaster>();

    GameObject& backdrop = Element(scene, "Backdrop", root, {0, 0}, {1, 1});
    backdrop.AddComponent<Image>().color = {0.08f, 0.08f, 0.12f, 0.96f};
    Label(Element(scene, "Title", root, {0.05f, 0.62f}, {0.95f, 0.72f}), "Advertisement", 110);
    Label(Element(scene, "Kind", root, {0.05f, 0.54f}, {0.95f, 0.6f}), kind, 56);
    GameObject& countdown = Element(scene, "Countdown", root, {0.05f, 0.42f}, {0.95f, 0.5f});
    GameObject& close = Element(scene, "CloseButton", root, {0.3f, 0.24f}, {0.7f, 0.32f});
    Image& face = close.AddComponent<Image>();
    face.color = {0.25f, 0.6f, 0.3f, 1};
    Button& button = close.AddComponent<Button>();
    // Greyed out until the countdown ends.
    button.targetGraphic = &face;
    Label(Element(scene, "Label", close, {0, 0}, {1, 1}), "Close", 64);

    auto& panel = root.AddComponent<AdvertisementPanel>();
    panel.onClosed = std::move(closed);
    panel.closeButton = &button;
    panel.countdownText = &Label(countdown, "", 64);
    button.interactable = false;
    Ref<AdvertisementPanel> self = &panel;
    button.onClick.AddListener([self] {
        if (self)
            self->Close();
    });
    panel.ShowRemaining();
    return panel;
}

Ref<AdvertisementPanel> AdvertisementPanel::Current() {
    auto& panels = Panels();
    std::erase_if(panels, [](const Ref<AdvertisementPanel>& p) { return !p; });
    // What a search of the loaded scenes would find: a panel on an active object that is not going away.
    for (const auto& p : panels)
        if (const GameObject& go = p->gameObject();
            go.ActiveInHierarchy() && go.GetScene() && go.GetComponent<AdvertisementPanel>() == p.Get())
            return p;
    return {};
}

void AdvertisementPanel::Awake() {
    Panels().emplace_back(this);
}

bool AdvertisementPanel::PressClose() {
    Button* button = closeButton.Get();
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable())
        return false;
    button->Press();
    return true;
}

void AdvertisementPanel::Update() {
    if (remaining <= 0)
        return;
    remaining -= Time::deltaTime();
    ShowRemaining();
    if (remaining <= 0 && closeButton)
        closeButton->interactable = true;
}

void AdvertisementPanel::ShowRemaining() {
    if (!countdownText)
        return;
    countdownText->text =
        remaining > 0 ? "Close in " + std::to_string(static_cast<int>(std::ceil(remaining))) : "Thank you!";
}

void AdvertisementPanel::Close() {
    if (!onClosed)
        return;
    // Taken out first: the callback may open the next advertisement.
    std::function<void()> closed = std::move(onClosed);
    onClosed = nullptr;
    Destroy(gameObject());
    closed();
}

} // namespace ec
