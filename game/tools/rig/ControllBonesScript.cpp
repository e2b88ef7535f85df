/*
 * Ties each bone to a screen point through a BoneControll record. Start creates the points and
 * records, and Update then moves data one way or the other per record: from the dragged point to
 * its bone, or from the bone to its point. Without a main camera or a prefab in Start no records
 * are made.
 */
#include "tools/rig/ControllBonesScript.h"

#include "Camera.h"
#include "EventSystem.h"
#include "Input.h"

namespace ec {

namespace {
Vector3 OnScreen(const Camera& cam, const Transform& t) {
    Vector3 s = cam.WorldToScreenPoint(t.Position());
    // Depth is dropped so that the points lie in the plane z = 0.
    return {s.x, s.y, 0};
}
} // namespace

void ControllBonesScript::Start() {
    Camera* cam = Camera::main();
    if (!cam || !bonePointPrefab)
        return;
    for (auto& bone : bones) {
        if (!bone)
            continue;
        GameObject& point = Instantiate(*bonePointPrefab, bonePointParent.Get());
        point.transform().SetPosition(OnScreen(*cam, bone->transform()));
        BoneControll record;
        record.bone = bone;
        record.bonePoint = &point.transform();
        record.distance = Vec3::Distance(cam->transform().Position(), bone->transform().Position());
        boneControlls.push_back(record);
    }
}

void ControllBonesScript::Update() {
    Camera* cam = Camera::main();
    if (!cam)
        return;
    if (Input::GetMouseButton(0)) {
        EventSystem* events = EventSystem::Current();
        GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
        if (selected && selected->name.find("BonePoint") != std::string::npos)
            selectedPoint = &selected->transform();
        // The point stays selected until the button is released, so a drag goes on even if the
        // event system's selection is lost.
        if (selectedPoint)
            selectedPoint->SetPosition(Input::mousePosition());
    } else {
        selectedPoint.Reset();
    }
    for (auto& record : boneControlls) {
        if (!record.bone || !record.bonePoint)
            continue;
        Transform& bone = record.bone->transform();
        if (selectedPoint && record.bonePoint == selectedPoint.Get()) {
            // The distance is taken before the bone moves, since the pointer gives only a
            // direction; the bone is then set that far along the ray.
            record.distance = Vec3::Distance(cam->transform().Position(), bone.Position());
            Ray ray = cam->ScreenPointToRay(record.bonePoint->Position());
            bone.SetPosition(ray.GetPoint(record.distance));
        } else {
            record.bonePoint->SetPosition(OnScreen(*cam, bone));
            record.distance = Vec3::Distance(cam->transform().Position(), bone.Position());
        }
    }
}

} // namespace ec
