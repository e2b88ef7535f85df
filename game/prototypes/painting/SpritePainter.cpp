/*
 * Turns a held pointer into stamps in a side scene and folds them into a lasting picture. PaintAt
 * finds the texture coordinate under the pointer and shifts it to the paint camera's centre, and
 * Stamp places a tinted brush copy there. Bake and SaveTexture read the pixels back first and
 * clear the stamps last, so the picture is captured before its sources go.
 */
#include "prototypes/painting/SpritePainter.h"

#include "Input.h"
#include "LayerMask.h"
#include "Log.h"
#include "MeshCollider.h"
#include "Physics.h"
#include "Sprite.h"
#include "prototypes/painting/TextureReadback.h"
#include "toolkit/DLog.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>

namespace ec {

namespace {
// Length of the picking ray in world units; a mesh farther away counts as a miss.
constexpr float kReach = 200;

std::string Show(Vector2 v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}
std::string Show(Vector3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
} // namespace

void SpritePainter::Update() {
    if (Input::GetMouseButton(0))
        PaintAt(Input::mousePosition());
}

void SpritePainter::PaintAt(Vector3 screenPoint) {
    Camera* camera = meshRaycastCamera ? meshRaycastCamera.Get() : Camera::main();
    if (!camera)
        return;
    RaycastHit hit;
    // The ray sees these two layers alone, so a mesh to be painted has to be on one of them.
    const uint32_t mask = LayerMask::GetMask({"Default", "TransparentFX"});
    if (!Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, kReach, mask)) {
        if (isDebug)
            DLog::D<SpritePainter>("miss");
        return;
    }
    // A hit's texture coordinate is looked up in the triangles of a mesh, so hits on other
    // collider shapes are turned away.
    const auto* meshCollider = dynamic_cast<const MeshCollider*>(hit.collider.Get());
    if (!meshCollider || !meshCollider->sharedMesh) {
        if (isDebug)
            DLog::D<SpritePainter>("not mesh collider");
        return;
    }
    const Vector2 uv = hit.textureCoord;
    if (isDebug)
        DLog::D<SpritePainter>("pixelUV:" + Show(uv));
    // The orthographic size is half the view's height, so subtracting it moves the origin from the
    // picture's corner to its centre: with size 0.5, uv (0.75, 0.25) becomes (0.25, -0.25).
    const float s = paintCamera->orthographicSize;
    Stamp({uv.x - s, uv.y - s, 0});
}

void SpritePainter::Stamp(Vector3 uvPos) {
    if (isDebug)
        DLog::D<SpritePainter>("uvPos:" + Show(uvPos));
    // Baking comes before the new stamp is made; the other way round, ClearStamps would remove
    // that stamp before the paint camera had drawn it.
    if (convertToSingleTex)
        Bake();
    GameObject& stamp = Instantiate(*brushPrefab, spritesContainer.Get());
    if (auto* sprite = stamp.GetComponent<SpriteRenderer>())
        sprite->color = brushColor;
    stamp.transform().SetLocalPosition(uvPos);
    stamp.SetLayer(static_cast<int>(layer));
}

void SpritePainter::Bake() {
    // A second bake in one frame would clear stamps placed since the first one and not yet
    // rendered. The initial -1 lets the very first call through.
    if (frameCount == Time::frameCount())
        return;
    frameCount = Time::frameCount();
    std::shared_ptr<Texture2D> baked =
        ReadBackTexture(quadMaterial ? quadMaterial->mainTexture() : nullptr, TextureFormat::RGBA32);
    if (baked && background) {
        // One texel of the picture to one texel of the paint camera's view.
        const float pixelsPerUnit = baked->Width() / (2 * paintCamera->orthographicSize);
        // For example, a picture 512 texels wide and a size of 0.5 give 512 / 1 = 512 pixels per
        // unit, so the sprite is one unit wide and fills a square view.
        background->sprite = SpriteOfWholeTexture(baked, pixelsPerUnit);
    }
    ClearStamps();
}

void SpritePainter::SaveTexture() {
    // Reads paintRT directly and, in RGB24, without alpha, whereas Bake reads quadMaterial's
    // texture and keeps alpha.
    if (auto saved = ReadBackTexture(paintRT, TextureFormat::RGB24); saved && baseMaterial)
        baseMaterial->SetMainTexture(saved);
    ClearStamps();
}

int SpritePainter::StampCount() const {
    return spritesContainer ? spritesContainer->ChildCount() : 0;
}

void SpritePainter::ClearStamps() {
    Transform& container = *spritesContainer;
    for (int i = 0; i < container.ChildCount(); ++i)
        Destroy(container.GetChild(i).gameObject());
}

// The texture is taken by value so that the coroutine's own frame shares ownership of it until the
// file is written.
Routine SpritePainter::SaveTextureToFile(std::shared_ptr<Texture2D> savedTexture) {
    // The folder is made with this system's separators (a Windows-style "\UserCanvas\" would name one
    // folder with backslashes in it here).
    const std::filesystem::path folder = std::filesystem::current_path() / "UserCanvas";
    const std::string fileName = "CanvasTexture.png";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::vector<uint8_t> png = savedTexture ? savedTexture->EncodeToPNG() : std::vector<uint8_t>{};
    std::ofstream out(folder / fileName, std::ios::binary | std::ios::trunc);
    // The tests run in order, so the write is tried only with a folder and with data; the message
    // below names the cause in the same order.
    if (error || png.empty() ||
        !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
        Log::Error(fmt::format("SpritePainter: cannot write {}: {}", (folder / fileName).string(),
                               error ? error.message() : (png.empty() ? "no texture" : "write failed")));
        co_return;
    }
    Log::Info("<color=orange>Saved Successfully!</color>" + (folder.string() + "/") + fileName);
}

} // namespace ec
