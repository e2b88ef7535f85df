/*
 * LinkAll fills the canvas and panel references, and the other operations walk the list from
 * PanelRoots, passing over roots that are unbound. Scaling acts on a root's first child while
 * positioning moves the root itself, so the two don't disturb each other.
 */
#include "ui/GeneratedUI.h"

#include "Camera.h"
#include "Log.h"

namespace ec {

void GeneratedUI::LinkAll() {
    // Without a collector the linking below still runs, so each reference that is still empty gets
    // its own log line.
    if (Ref<CollectorScript> collector = CollectorScript::Instance())
        collector->InitProperty(canvas, kCanvasName);
    else
        Log::Error("GeneratedUI.LinkAll: no CollectorScript in the loaded scenes, nothing can be bound");
    if (!canvas)
        Log::Info("Cant init canvas");
    sideBoostButtonPanel.Link();
    timeGiftPanel.Link();
    rouletteWinPanel.Link();
    tapToStartPanel.Link();
    playerStatusPanel.Link();
    levelRewardPanel.Link();
    levelLosePanel.Link();
    upgradesPanel.Link();
    roundsResultsPanel.Link();
}

// The order here decides the slot each panel gets in PositionEditorOnly.
std::vector<Ref<GameObject>> GeneratedUI::PanelRoots() const {
    return {sideBoostButtonPanel.current, timeGiftPanel.current,     rouletteWinPanel.current,
            tapToStartPanel.current,      playerStatusPanel.current, levelRewardPanel.current,
            levelLosePanel.current,       upgradesPanel.current,     roundsResultsPanel.current};
}

namespace {
void ScaleFirstChild(const Ref<GameObject>& root, Vector3 scale) {
    GameObject* go = root.Get();
    if (go && go->transform().ChildCount() > 0)
        go->transform().GetChild(0).SetLocalScale(scale);
}
} // namespace

void GeneratedUI::ShowAllUI() {
    for (const Ref<GameObject>& root : PanelRoots())
        ScaleFirstChild(root, {1, 1, 1});
}

void GeneratedUI::HideAllUI() {
    for (const Ref<GameObject>& root : PanelRoots())
        ScaleFirstChild(root, {0, 0, 1});
}

// Undoes the sideways spread made by PositionEditorOnly.
void GeneratedUI::PositionGameReady() {
    for (const Ref<GameObject>& root : PanelRoots())
        if (GameObject* go = root.Get())
            go->transform().SetLocalPosition({0, 0, 0});
}

void GeneratedUI::PositionEditorOnly() {
    Camera* camera = Camera::main();
    if (!camera || !canvas) {
        Log::Error("GeneratedUI.PositionEditorOnly needs a main camera and a bound canvas");
        return;
    }
    int width = camera->pixelWidth();
    // Local offsets are multiplied by the canvas scale on screen, so dividing by it keeps the
    // spacing at one camera width. With width 1000 and scale 0.5, the second panel gets local x
    // 4000. The scale must not be zero.
    float scale = canvas->transform().LossyScale().x;
    int k = 0;
    for (const Ref<GameObject>& root : PanelRoots()) {
        // Counted before the test, so an unbound panel leaves its slot empty and the others keep
        // theirs.
        ++k;
        if (GameObject* go = root.Get())
            go->transform().SetLocalPosition({static_cast<float>(k * width) / scale, 0, 0});
    }
}

} // namespace ec
