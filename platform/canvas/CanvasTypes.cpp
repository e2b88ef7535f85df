/*
 * Connects the interface canvas to the rest of the engine at start-up. RegisterCanvasTypes
 * registers the component types, then installs the JSON loaders for sprites and fonts, the default
 * pointer source and the batcher's drawing source. The loaders validate the description first and
 * turn the errors they catch into a failure on the LoadContext.
 */
#include "CanvasTypes.h"

#include "AssetLoaders.h"
#include "AssetStore.h"
#include "Button.h"
#include "Canvas.h"
#include "CanvasBatcher.h"
#include "CanvasBindingCheck.h"
#include "CanvasGroup.h"
#include "CanvasScaler.h"
#include "EventSystem.h"
#include "EventTrigger.h"
#include "Font.h"
#include "Graphic.h"
#include "GraphicRaycaster.h"
#include "Image.h"
#include "Input.h"
#include "InputField.h"
#include "LoadContext.h"
#include "Mask.h"
#include "RawImage.h"
#include "RectTransform.h"
#include "Selectable.h"
#include "ShapeSprite.h"
#include "Slider.h"
#include "Text.h"
#include "Toggle.h"
#include "TypeBuilder.h"

namespace ec {

EC_DEFINE_TYPE(Button)
EC_DEFINE_TYPE(Canvas)
EC_DEFINE_TYPE(CanvasGroup)
EC_DEFINE_TYPE(CanvasScaler)
EC_DEFINE_TYPE(EventSystem)
EC_DEFINE_TYPE(EventTrigger)
EC_DEFINE_TYPE(Graphic)
EC_DEFINE_TYPE(GraphicRaycaster)
EC_DEFINE_TYPE(Image)
EC_DEFINE_TYPE(InputField)
EC_DEFINE_TYPE(Mask)
EC_DEFINE_TYPE(RawImage)
EC_DEFINE_TYPE(RectTransform)
EC_DEFINE_TYPE(Selectable)
EC_DEFINE_TYPE(Slider)
EC_DEFINE_TYPE(Text)
EC_DEFINE_TYPE(Toggle)

namespace {
// {"texture": <texture>, "rect": [x, y, w, h], "pivot": [x, y], "border": [l, b, r, t], "pixelsPerUnit": n}
std::shared_ptr<Sprite> SpriteFromTexture(const nlohmann::json& j, LoadContext& ctx) {
    // A misspelt key such as "pivto" fails the load here instead of silently leaving the default
    // in place.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "texture" && it.key() != "rect" && it.key() != "pivot" && it.key() != "border" &&
            it.key() != "pixelsPerUnit" && it.key() != "name")
            ctx.Fail("unknown key '" + it.key() + "' of a sprite made from a texture");
    std::shared_ptr<Texture2D> tex;
    {
        // The braces end this scope once the texture is read, so it does not cover the check that
        // follows.
        FieldScope scope(ctx, "texture");
        FieldIO<std::shared_ptr<Texture2D>>::Read(j["texture"], tex, ctx);
    }
    if (!tex)
        ctx.Fail("a sprite needs a texture");
    // Defaults are set before the optional keys are read, so an absent key keeps its default: the
    // whole texture ({0, 0, 64, 32} for one of 64 by 32), a centred pivot, no border and 100
    // pixels per unit.
    Rect rect{0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())};
    Vector2 pivot(0.5f);
    Vector4 border(0);
    float ppu = 100;
    if (j.contains("rect")) {
        FieldScope scope(ctx, "rect");
        FieldIO<Rect>::Read(j["rect"], rect, ctx);
    }
    if (j.contains("pivot")) {
        FieldScope scope(ctx, "pivot");
        FieldIO<Vector2>::Read(j["pivot"], pivot, ctx);
    }
    if (j.contains("border")) {
        FieldScope scope(ctx, "border");
        FieldIO<Vector4>::Read(j["border"], border, ctx);
    }
    if (j.contains("pixelsPerUnit")) {
        FieldScope scope(ctx, "pixelsPerUnit");
        FieldIO<float>::Read(j["pixelsPerUnit"], ppu, ctx);
    }
    try {
        auto s = Sprite::Create(tex, rect, pivot, ppu, border);
        // A missing name becomes an empty string; a name that is not a string throws, and the
        // catch below reports it.
        s->name = j.value("name", std::string());
        return s;
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
    return nullptr;
}

std::shared_ptr<Sprite> LoadSprite(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("a sprite is described by a JSON object (a shape description or {\"texture\": ...})");
    // The "texture" key alone decides the form; without it the whole object is read as a shape
    // description.
    if (j.contains("texture"))
        return SpriteFromTexture(j, ctx);
    try {
        auto s = ShapeSprite::FromDescription(j);
        s->name = j.value("name", std::string());
        return s;
    } catch (const SpriteDescriptionError& e) {
        ctx.Fail(e.what());
    }
    return nullptr;
}

// {"file": "default"} is the default font; any other file is a TrueType file (absolute, or under assets/).
std::shared_ptr<Font> LoadFont(const nlohmann::json& j, LoadContext& ctx) {
    // The checks run in this order because indexing a const JSON object by an absent key is not
    // allowed; the size test refuses extra keys.
    if (!j.is_object() || !j.contains("file") || !j["file"].is_string() || j.size() != 1)
        ctx.Fail("a font is described as {\"file\": \"default\" or a TrueType file}");
    std::string file = j["file"].get<std::string>();
    if (file == "default") {
        auto f = Font::Default();
        if (!f)
            ctx.Fail("the default font cannot be read (" + Font::DefaultPath() + "); set EDGECART_FONT");
        return f;
    }
    // With an asset store installed, "fonts/a.ttf" becomes a full path under it, while "/x/a.ttf"
    // is used as given. Without a store a relative path goes to Font::Load unchanged.
    if (!file.empty() && file.front() != '/' && AssetStore::Installed())
        file = AssetStore::Get().FullPath(file);
    try {
        return Font::Load(file);
    } catch (const FontError& e) {
        ctx.Fail(e.what());
    }
    return nullptr;
}

bool ReadPlatformPointer(PointerSample& s) {
    Vector3 p = Input::mousePosition();
    s.position = {p.x, p.y};
    s.pressed = Input::GetMouseButtonDown(0);
    // A press counts as held even if the button went up again within the same frame, so pressed
    // implies held in every sample from this source.
    s.held = Input::GetMouseButton(0) || s.pressed;
    s.released = Input::GetMouseButtonUp(0);
    // False would tell the event system that there is no pointer; this source reports one each
    // time.
    return true;
}
} // namespace

void RegisterCanvasTypes() {
    SceneChecks::Add(&CheckCanvasBindings);
    TypeRegistry::Register<RectTransform>();
    TypeRegistry::Register<Canvas>();
    TypeRegistry::Register<CanvasScaler>();
    TypeRegistry::Register<CanvasGroup>();
    TypeRegistry::Register<GraphicRaycaster>();
    TypeRegistry::Register<Image>();
    TypeRegistry::Register<RawImage>();
    TypeRegistry::Register<Text>();
    TypeRegistry::Register<Mask>();
    TypeRegistry::Register<Selectable>();
    TypeRegistry::Register<Button>();
    TypeRegistry::Register<Slider>();
    TypeRegistry::Register<Toggle>();
    TypeRegistry::Register<InputField>();
    TypeRegistry::Register<EventSystem>();
    TypeRegistry::Register<EventTrigger>();

    AssetLoaders::Register<Sprite>(LoadSprite);
    AssetLoaders::Register<Font>(LoadFont);

    // Has to be set before event systems awake: Awake copies the default into the instance, so one
    // that woke earlier does not pick up this source.
    EventSystem::SetDefaultPointerSource(ReadPlatformPointer);
    CanvasBatcher::InstallUiSource();
}

} // namespace ec
