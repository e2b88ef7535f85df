#pragma once
// BackgroundScript: owns the interface image that paints the sky behind the level, a four-corner gradient
// material ("Edgecart/Gradient4": "_TopLeftColor", "_TopRightColor", "_BottomLeftColor",
// "_BottomRightColor"). The level manager gives it the level's material whenever it creates a level
// (SetMaterial); SetColor recolours the current material, which is the shared asset: every image drawn
// with it changes.

#include "Image.h"
#include "Material.h"
#include "toolkit/SingletonBehaviour.h"

#include <memory>

namespace ec {

class BackgroundScript : public SingletonBehaviour<BackgroundScript> {
    EC_COMPONENT(BackgroundScript, SingletonBehaviour<BackgroundScript>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};

    // The material of the image on this object.
    std::shared_ptr<Material> material;

    void SetMaterial(std::shared_ptr<Material> newMaterial);
    void SetColor(Color top, Color down);

private:
    void Initialize() override;
    Image* OwnImage() const;
};

} // namespace ec
