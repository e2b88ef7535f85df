/*
 * Builds each surface through Part: the floor directly, the walls through AddWalls, and the room
 * as those walls plus a floor and a ceiling. Walls and room hang under an empty root at the spawn
 * point, so moving the root moves the whole. Each generator calls Replace before it builds and
 * stores the new object last.
 */
#include "prototypes/arena/EnvironmentCreator.h"

#include "BoxCollider.h"
#include "MeshCollider.h"
#include "MeshRenderer.h"

namespace ec {

namespace {
constexpr const char* kInternal = "Internal";
} // namespace

Vector3 EnvironmentCreator::SpawnPosition() const {
    return spawnPosTr ? spawnPosTr->Position() : spawnPos;
}

void EnvironmentCreator::Replace(Ref<GameObject>& previous, bool keep) {
    if (previous && !keep)
        Destroy(*previous);
    // Cleared even when the object is kept, so later calls no longer know of it and cannot remove
    // it.
    previous = nullptr;
}

GameObject& EnvironmentCreator::Part(const std::string& name, GameObject* parent, Vector3 scale,
                                     Vector3 position, Vector3 rotation, Vector3 colliderSize) {
    GameObject& plane = CreatePrimitive(PrimitiveType::Plane, parent ? &parent->transform() : nullptr);
    plane.name = name;
    plane.SetLayer(layerID);
    Transform& t = plane.transform();
    t.SetLocalScale(scale);
    if (parent)
        t.SetLocalPosition(position);
    else
        t.SetPosition(position);
    t.SetLocalEulerAngles(rotation);
    for (MeshCollider* mesh : plane.GetComponents<MeshCollider>())
        DestroyImmediate(mesh);
    auto& box = plane.AddComponent<BoxCollider>();
    // With a height of 1 the box spans -1 to 0, so its top lies flush with the visible plane and
    // its bulk behind it.
    box.center = {0, -0.5f, 0};
    box.size = colliderSize;
    if (isUseExistingMaterial && material)
        plane.GetComponent<MeshRenderer>()->sharedMaterial = material;
    return plane;
}

void EnvironmentCreator::GenerateFloor() {
    Replace(planeInstance, isGenerateNewFloor);
    planeInstance = &Part(customFloorName, nullptr, {FloorSize.x, 1, FloorSize.y}, SpawnPosition(), {0, 0, 0},
                          {11, 1, 11});
}

// A plane is 10 units wide at scale 1, so h / 5 makes a wall 2h high, and centring it at h stands
// it on the floor. Both offsets must be nonzero, as they are divided by.
void EnvironmentCreator::AddWalls(GameObject& parent, const std::string& name) {
    const float h = wallHeight, ox = wallOffset.x, oy = wallOffset.y;
    const std::string part = kInternal + name;
    const Vector3 alongZ{h / 5, 1, oy / 5}, alongX{ox / 5, 1, h / 5};
    // Scaling turns the extra 10 / oy into 2 units, one past each end, closing the corners: with
    // oy at 5 the box is 12 long on a wall of 10.
    const Vector3 sideCollider{10, 1, 10 / oy + 10}, endCollider{10, 1, 10};
    Part(part, &parent, alongZ, {0, h, ox}, {180, 270, 90}, sideCollider);
    Part(part, &parent, alongX, {oy, h, 0}, {90, 0, 90}, endCollider);
    Part(part, &parent, alongZ, {0, h, -ox}, {180, 90, 90}, sideCollider);
    Part(part, &parent, alongX, {-oy, h, 0}, {90, 0, 270}, endCollider);
}

void EnvironmentCreator::GenerateWalls() {
    Replace(wallsInstance, isGenerateNewWalls);
    GameObject& walls = Engine::Current().ActiveScene().CreateObject(customWallsName);
    walls.SetLayer(layerID);
    walls.transform().SetPosition(SpawnPosition());
    AddWalls(walls, customWallsName);
    wallsInstance = &walls;
}

void EnvironmentCreator::GenerateRoom() {
    Replace(roomInstance, isGenerateNewRoom);
    GameObject& room = Engine::Current().ActiveScene().CreateObject(customRoomName);
    room.SetLayer(layerID);
    room.transform().SetPosition(SpawnPosition());
    AddWalls(room, customRoomName);
    const float h = wallHeight, ox = wallOffset.x, oy = wallOffset.y;
    const std::string part = kInternal + customRoomName;
    const Vector3 scale{ox / 5, 1, oy / 5}, collider{10 / ox + 10, 1, 10 / oy + 10};
    Part(part, &room, scale, {0, 0, 0}, {0, 90, 0}, collider);
    // The ceiling sits at the walls' full height, turned over to face down into the room.
    Part(part, &room, scale, {0, 2 * h, 0}, {180, 90, 0}, collider);
    roomInstance = &room;
}

} // namespace ec
