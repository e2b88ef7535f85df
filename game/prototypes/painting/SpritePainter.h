#pragma once
// SpritePainter: paints on a mesh by stamps. While the primary pointer button is held over a mesh collider,
// it puts a copy of brushPrefab, tinted with brushColor, into a separate paint scene (under
// spritesContainer) at the hit's texture coordinate; paintCamera, orthographic, renders that scene into
// paintRT, which the painted mesh shows. Baking copies what quadMaterial shows (the render texture) into
// background's sprite and removes the stamps, so the picture stays while the stamps do not pile up;
// with convertToSingleTex it happens before every new stamp (at most once a frame). SaveTexture freezes
// the picture into baseMaterial. Its traces need the class-wide switch.

#include "Camera.h"
#include "Engine.h"
#include "Material.h"
#include "RenderTexture.h"
#include "Routine.h"
#include "SpriteRenderer.h"
#include "Texture2D.h"
#include "toolkit/SingletonBehaviour.h"

#include <array>
#include <memory>
#include <utility>

namespace ec {

struct RaycastHit;

class SpritePainter : public SingletonBehaviour<SpritePainter> {
    EC_COMPONENT(SpritePainter, SingletonBehaviour<SpritePainter>)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::None};
    static inline bool isDebug = false;
    static inline Color debugColor{1, 0.4f, 0.7f, 1};

    enum class Layer { TransparentFX = 1 };

    bool convertToSingleTex = false;
    Ref<GameObject> brushPrefab; // a template with a SpriteRenderer
    Color brushColor = Color::Black();
    Layer layer = Layer::TransparentFX;
    Ref<Transform> spritesContainer;
    Ref<Camera> meshRaycastCamera; // the main camera when empty
    Ref<Camera> paintCamera;
    std::shared_ptr<RenderTexture> paintRT;
    Ref<SpriteRenderer> background;
    std::shared_ptr<Material> quadMaterial;
    std::shared_ptr<Material> baseMaterial;

    template <class V>
    void Reflect(V& v) {
        v.Field("convertToSingleTex", convertToSingleTex);
        v.Field("brushPrefab", brushPrefab);
        v.Field("brushColor", brushColor);
        v.Field("layer", layer);
        v.Field("spritesContainer", spritesContainer);
        v.Field("meshRaycastCamera", meshRaycastCamera);
        v.Field("paintCamera", paintCamera);
        v.Field("paintRT", paintRT);
        v.Field("background", background);
        v.Field("quadMaterial", quadMaterial);
        v.Field("baseMaterial", baseMaterial);
        v.Method("SaveTexture", &SpritePainter::SaveTexture);
    }

    void SetBrushColor(const Color& color) { brushColor = color; }
    // Stamps at the hit of a ray through the screen point, as a held pointer does every frame.
    void PaintAt(Vector3 screenPoint);
    // Bakes the stamps into background's sprite, at most once per frame.
    void Bake();
    // The render texture read back into baseMaterial's main texture; the stamps are removed.
    void SaveTexture();
    // Writes the texture as <working directory>/UserCanvas/CanvasTexture.png (a developer's export).
    static Routine SaveTextureToFile(std::shared_ptr<Texture2D> savedTexture);

    int StampCount() const;

protected:
    void Update() override;

private:
    int frameCount = -1;

    void Stamp(Vector3 uvPos);
    void ClearStamps();
};

template <>
struct EnumNames<SpritePainter::Layer> {
    static constexpr std::array<std::pair<int, const char*>, 1> values{{{1, "TransparentFX"}}};
};

} // namespace ec
