/*
 * Ties the camera and effects components to the type system and teaches the asset loaders to read
 * a fog feature from JSON. The macros supply the type definitions, and RegisterCameraTypes then
 * enters types in the registry and hands LoadFogFeature to the loaders, which call it with the
 * parsed JSON and a load context that collects the failures.
 */
#include "camera/CameraTypes.h"

#include "AssetLoaders.h"
#include "AssetStore.h"
#include "TypeBuilder.h"
#include "bonus/EarningItem.h"
#include "camera/AtmosphericFogRenderFeature.h"
#include "camera/BackgroundScript.h"
#include "camera/BrightnessChanger.h"
#include "camera/CameraMover.h"
#include "camera/CameraShake.h"
#include "camera/CameraShot.h"
#include "camera/CoinEntity3D.h"
#include "camera/EffectsCoffeeManager.h"
#include "camera/EffectsManager.h"
#include "camera/EffectsScript.h"
#include "camera/LevelCompleteExplosion.h"
#include "camera/ParticleSystemsPlay.h"
#include "camera/Test.h"

namespace ec {

// The definitions and the registrations below are separate lists that do not match entry for
// entry: CameraMover is defined here but not registered below, while EarningItem is registered
// below without a definition here.
EC_DEFINE_TYPE(BackgroundScript)
EC_DEFINE_TYPE(BrightnessChanger)
EC_DEFINE_TYPE(CameraMover)
EC_DEFINE_TYPE(CameraShake)
EC_DEFINE_TYPE(CameraShot)
EC_DEFINE_TYPE(CoinEntity3D)
EC_DEFINE_TYPE(EffectsCoffeeManager)
EC_DEFINE_TYPE(EffectsManager)
EC_DEFINE_TYPE(EffectsScript)
EC_DEFINE_TYPE(LevelCompleteExplosion)
EC_DEFINE_TYPE(ParticleSystemsPlay)
EC_DEFINE_TYPE(Test)

namespace {
// {"settings": {...}}: the fog settings by field name; absent fields keep their defaults.
std::shared_ptr<AtmosphericFogRenderFeature> LoadFogFeature(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected a fog feature {\"settings\": {...}}, got " + JsonTypeName(j));
    auto feature = std::make_shared<AtmosphericFogRenderFeature>();
    // An empty object passes through with no iteration and yields a feature with default settings.
    // A "comment" key is accepted and ignored; any other key besides "settings" is reported, so a
    // misspelt name does not go unnoticed.
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Opened before the key is examined, so it covers both the reading of the settings and the
        // unknown field failure.
        FieldScope scope(ctx, it.key());
        if (it.key() == "settings")
            FieldIO<AtmosphericFogRenderFeature::Settings>::Read(*it, *feature->settings, ctx);
        else if (it.key() != "comment")
            ctx.Fail("unknown field");
    }
    return feature;
}
} // namespace

void RegisterCameraTypes() {
    TypeRegistry::Register<BackgroundScript>();
    TypeRegistry::Register<BrightnessChanger>();
    TypeRegistry::Register<CameraShake>();
    TypeRegistry::Register<CameraShot>();
    TypeRegistry::Register<CoinEntity3D>();
    TypeRegistry::Register<EffectsCoffeeManager>();
    TypeRegistry::Register<EffectsManager>();
    TypeRegistry::Register<EffectsScript>();
    TypeRegistry::Register<LevelCompleteExplosion>();
    TypeRegistry::Register<ParticleSystemsPlay>();
    TypeRegistry::Register<Test>();
    // The effects' earning pop-up template carries one.
    TypeRegistry::Register<EarningItem>();
    AssetLoaders::Register<AtmosphericFogRenderFeature>(LoadFogFeature);
}

} // namespace ec
