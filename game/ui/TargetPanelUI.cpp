/*
 * Shows, hides and places a marker over a world object. Initialize leaves it hidden, and the first
 * Move brings it up.
 */
#include "ui/TargetPanelUI.h"

#include "Camera.h"

namespace ec {

void TargetPanelUI::Initialize() {
    SetDisabled();
    SetEnabled(true);
}

void TargetPanelUI::SetDisabled() {
    if (target->gameObject().ActiveInHierarchy())
        target->gameObject().SetActive(false);
}

void TargetPanelUI::SetActive() {
    if (!target->gameObject().ActiveInHierarchy())
        target->gameObject().SetActive(true);
}

void TargetPanelUI::Move(Transform& worldTr) {
    // Comes before the camera check, so without a main camera the marker is shown but stays at its
    // old position.
    SetActive();
    Camera* camera = Camera::main();
    if (!camera) {
        Log::Error("TargetPanelUI.Move: there is no main camera to project with");
        return;
    }
    Vector3 screen = camera->WorldToScreenPoint(worldTr.Position());
    // Only x and y come from the projection; the marker keeps its own depth.
    target->SetPosition({screen.x, screen.y, target->Position().z});
}

} // namespace ec
