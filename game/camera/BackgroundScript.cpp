/*
 * Keeps a cached material in step with the Image on the same object and recolours it as a vertical
 * gradient. Initialize takes over the image's material, SetMaterial replaces it in both places,
 * and SetColor writes to the cached one, so colours set earlier stay behind on the old material.
 */
#include "camera/BackgroundScript.h"

namespace ec {

void BackgroundScript::Initialize() {
    if (Image* image = OwnImage())
        material = image->material;
    SetEnabled(true);
}

Image* BackgroundScript::OwnImage() const {
    Image* image = gameObject().GetComponent<Image>();
    if (!image)
        Log::Error("BackgroundScript: no Image on " + gameObject().name);
    return image;
}

void BackgroundScript::SetMaterial(std::shared_ptr<Material> newMaterial) {
    // Cached before the image is looked up, so SetColor works even without an Image.
    material = std::move(newMaterial);
    if (Image* image = OwnImage())
        image->material = material;
}

void BackgroundScript::SetColor(Color top, Color down) {
    if (!material) {
        Log::Error("BackgroundScript: SetColor without a material");
        return;
    }
    static const int bottomLeft = Shader::PropertyToID("_BottomLeftColor");
    static const int bottomRight = Shader::PropertyToID("_BottomRightColor");
    static const int topLeft = Shader::PropertyToID("_TopLeftColor");
    static const int topRight = Shader::PropertyToID("_TopRightColor");
    material->SetColor(bottomLeft, down);
    material->SetColor(bottomRight, down);
    material->SetColor(topLeft, top);
    material->SetColor(topRight, top);
}

} // namespace ec
