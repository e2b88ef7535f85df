#pragma once
// EnvironmentCreator: builds the arena's floor, four walls or a closed room from plane primitives (10 by
// 10 units at scale 1). Every part goes to layerID, keeps no mesh collider, gets a box collider centred
// at (0, -0.5, 0) and, with isUseExistingMaterial, takes `material`. New parts stand at spawnPosTr's
// position, else at spawnPos; each step removes its previous result unless its isGenerateNew... is set.

#include "Engine.h"
#include "Material.h"

#include <memory>
#include <string>

namespace ec {

class EnvironmentCreator : public Behaviour {
    EC_COMPONENT(EnvironmentCreator, Behaviour)

    bool isGenerateNewFloor = false;
    std::string customFloorName = "Floor";
    Vector2 FloorSize{1, 1};
    bool isGenerateNewWalls = false;
    std::string customWallsName = "Walls";
    float wallHeight = 1;
    Vector2 wallOffset{1, 1};
    bool isGenerateNewRoom = false;
    std::string customRoomName = "Room";
    int layerID = 0;
    Vector3 spawnPos{0, 0, 0};
    Ref<Transform> spawnPosTr;
    bool isUseExistingMaterial = true;
    std::shared_ptr<Material> material;
    Ref<GameObject> planeInstance;
    Ref<GameObject> wallsInstance;
    Ref<GameObject> roomInstance;

    template <class V>
    void Reflect(V& v) {
        v.Field("isGenerateNewFloor", isGenerateNewFloor);
        v.Field("customFloorName", customFloorName);
        v.Field("FloorSize", FloorSize);
        v.Field("isGenerateNewWalls", isGenerateNewWalls);
        v.Field("customWallsName", customWallsName);
        v.Field("wallHeight", wallHeight);
        v.Field("wallOffset", wallOffset);
        v.Field("isGenerateNewRoom", isGenerateNewRoom);
        v.Field("customRoomName", customRoomName);
        v.Field("layerID", layerID);
        v.Field("spawnPos", spawnPos);
        v.Field("spawnPosTr", spawnPosTr);
        v.Field("isUseExistingMaterial", isUseExistingMaterial);
        v.Field("material", material);
        v.Field("planeInstance", planeInstance);
        v.Field("wallsInstance", wallsInstance);
        v.Field("roomInstance", roomInstance);
        v.Method("GenerateFloor", &EnvironmentCreator::GenerateFloor);
        v.Method("GenerateWalls", &EnvironmentCreator::GenerateWalls);
        v.Method("GenerateRoom", &EnvironmentCreator::GenerateRoom);
    }

    void GenerateFloor();
    void GenerateWalls();
    void GenerateRoom();

private:
    Vector3 SpawnPosition() const;
    // Removes the previous result unless a new one is asked for beside it.
    static void Replace(Ref<GameObject>& previous, bool keep);
    // One plane part; under parent (at a local position) or at the top of the scene (at the spawn point).
    GameObject& Part(const std::string& name, GameObject* parent, Vector3 scale, Vector3 position,
                     Vector3 rotation, Vector3 colliderSize);
    void AddWalls(GameObject& parent, const std::string& name);
};

} // namespace ec
