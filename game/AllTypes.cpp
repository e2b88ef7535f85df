/*
 * Runs the registration function of each module in one fixed order, physics and rendering first,
 * then the remaining platform modules, the toolkit and the features. Along the way it hands
 * MeshCollider a callback that turns an object's rendered mesh into collision triangles; the
 * callback does its work when a collider asks for a shape, not during registration.
 */
#include "AllTypes.h"

#include "AnimationTypes.h"
#include "CanvasTypes.h"
#include "GltfImporter.h"
#include "MeshCollider.h"
#include "MeshFilter.h"
#include "PhysicsTypes.h"
#include "RenderTypes.h"
#include "SampleTypes.h"
#include "ads/AdsTypes.h"
#include "bonus/BonusTypes.h"
#include "camera/CameraTypes.h"
#include "economy/EconomyTypes.h"
#include "flow/RaceTypes.h"
#include "prototypes/arena/ArenaTypes.h"
#include "prototypes/merchants/MerchantsTypes.h"
#include "prototypes/painting/PaintingTypes.h"
#include "prototypes/physics/PhysicsDemoTypes.h"
#include "prototypes/sound/SoundTypes.h"
#include "prototypes/traffic/TrafficTypes.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/demo/ToolkitDemoTypes.h"
#include "tools/rig/RigTypes.h"
#include "ui/InterfaceTypes.h"

namespace ec {

void RegisterAllTypes() {
    // Platform first: the canvas registers after the renderer whose sprites it builds on.
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    // Where physics meets rendering: a mesh collider without triangles of its own takes its object's mesh.
    MeshCollider::SetMeshProvider([](const GameObject& go) -> std::shared_ptr<TriangleMesh> {
        // An object without a MeshFilter, or whose filter has no mesh, yields null, so the caller
        // has to cope with getting no triangles.
        const auto* filter = go.GetComponent<MeshFilter>();
        const std::shared_ptr<Mesh> mesh = filter ? filter->sharedMesh : nullptr;
        if (!mesh)
            return nullptr;
        // Each call builds a new TriangleMesh, so two objects sharing one mesh get separate
        // collision meshes; nothing is cached here.
        return std::make_shared<TriangleMesh>(mesh->vertices(), mesh->triangles(), mesh->uv());
    });
    RegisterAnimationTypes();
    RegisterCanvasTypes();
    RegisterGltfImporter();
    RegisterToolkitTypes();
    RegisterToolkitDemoTypes();
    RegisterEconomyTypes();
    RegisterAdsTypes();
    RegisterInterfaceTypes();
    RegisterRaceTypes();
    RegisterBonusTypes();
    RegisterCameraTypes();
    RegisterTrafficTypes();
    RegisterArenaTypes();
    RegisterRigTypes();
    RegisterPhysicsDemoTypes();
    RegisterSampleTypes();
    RegisterPaintingTypes();
    RegisterMerchantsTypes();
    RegisterSoundTypes();
}

} // namespace ec
