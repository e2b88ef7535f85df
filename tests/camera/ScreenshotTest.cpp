#include "AssetStore.h"
#include "CameraTest.h"
#include "Color32.h"
#include "GlRenderer.h"
#include "Light.h"
#include "MeshRenderer.h"
#include "RenderPipeline.h"
#include "Window.h"
#include "camera/AtmosphericFogRenderFeature.h"
#include "camera/BackgroundScript.h"
#include "camera/EffectsManager.h"
#include "camera/LevelCompleteExplosion.h"
#include "toolkit/CoroutineActions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace ec::test {
namespace {

// The game's look drawn by the GL renderer in a hidden window (Mesa's software GL under Xvfb, or SDL's
// offscreen driver); skipped, saying why, where no GL 3.3 context can be made. The scenes use the real level
// art, sky materials, fog settings and effect templates; components these tests cannot run (the race, the
// interface managers, physics) are left out of the data as it is loaded. With EDGECART_SCREENSHOTS=DIR the
// frames are also written there as PNG files (docs/screenshots/ holds the committed ones).
class EffectsScreenshotTest : public CameraTest {
protected:
    void SetUp() override {
        // Pictures for people are drawn at the game's window size; the checks alone at a quarter of it.
        if (std::getenv("EDGECART_SCREENSHOTS")) {
            width = 540;
            height = 960;
        }
        WindowOptions o = WindowOptions::Hidden(width, height);
        std::string why;
        window = Window::CreateForTests(o, &why);
        if (!window)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << why
                         << "); run under xvfb-run or with SDL_VIDEODRIVER=offscreen";
        Screen::Set(width, height, 160);
        auto r = std::make_unique<GlRenderer>(*window, pipeline);
        renderer = r.get();
        engine->SetRenderer(std::move(r));
        fog = AssetStore::Get().Load<AtmosphericFogRenderFeature>("effects/AtmosphericFog.json");
    }
    void TearDown() override {
        if (engine)
            engine->SetRenderer(nullptr);
    }
    ~EffectsScreenshotTest() override {
        engine.reset(); // GPU copies go before the context
        window.reset();
    }

    // Serves a data file (and the templates it names) without the components no type is registered for.
    void UseWithoutUnknownComponents(const std::string& path) {
        nlohmann::json data = AssetStore::Get().ReadJson(path);
        Strip(data);
        AssetStore::Get().AddVirtualFile(path, data);
    }
    void Strip(nlohmann::json& j) {
        if (j.is_array()) {
            for (auto& e : j)
                Strip(e);
            return;
        }
        if (!j.is_object())
            return;
        if (auto it = j.find("components"); it != j.end() && it->is_array()) {
            nlohmann::json kept = nlohmann::json::array();
            for (auto& c : *it)
                if (!c.contains("component") || TypeRegistry::Find(c["component"].get<std::string>()))
                    kept.push_back(c);
            *it = kept;
        }
        if (auto it = j.find("overrides"); it != j.end() && it->is_object())
            for (auto& [path, change] : it->items())
                if (auto comps = change.find("components"); comps != change.end() && comps->is_object())
                    for (auto c = comps->begin(); c != comps->end();)
                        c = TypeRegistry::Find(c.key()) ? std::next(c) : comps->erase(c);
        if (auto it = j.find("template");
            it != j.end() && it->is_string() && stripped.insert(it->get<std::string>()).second)
            UseWithoutUnknownComponents(it->get<std::string>());
        for (auto& [key, value] : j.items())
            if (key != "components")
                Strip(value);
    }

    // The effects demo: the first level seen from its start view, with its sky behind it, the interface and
    // the effects. Without the interface (withInterface false) the scene alone is seen.
    void LoadDemo(bool withInterface) {
        // The demo holds no game manager or upgrade system for the interface's buttons to call, and the
        // racers lose their animation controller with the race types these tests leave out.
        ExpectError("effects/demo/EffectsDemo.json: object 'MainCanvas/");
        ExpectError("Racer': field 'Animator.controller': the clip '");
        UseWithoutUnknownComponents("effects/demo/EffectsDemo.json");
        AssetStore::Get().LoadSceneFile("effects/demo/EffectsDemo.json", engine->NewScene("EffectsDemo"));
        GameObject::Find("MainCanvas")->SetActive(withInterface);
    }

    std::shared_ptr<Texture2D> Draw(bool withFog, int frames = 2) {
        pipeline.ClearFeatures();
        if (withFog)
            pipeline.AddFeature(fog);
        RunFrames(frames);
        return renderer->CaptureLastFrame();
    }

    void Save(const Texture2D& frame, const std::string& name) {
        const char* dir = std::getenv("EDGECART_SCREENSHOTS");
        if (!dir)
            return;
        std::filesystem::create_directories(dir);
        std::vector<uint8_t> png = frame.EncodeToPNG();
        std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        ASSERT_TRUE(out.good()) << "cannot write " << name;
    }

    static Color32 At(const Texture2D& frame, Vector3 screen) {
        return Color32::From(frame.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y)));
    }
    static int Difference(Color32 a, Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    static std::string Show(Color32 c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }

    int width = 270;
    int height = 480;
    RenderPipeline pipeline;
    std::unique_ptr<Window> window;
    GlRenderer* renderer = nullptr;
    std::shared_ptr<AtmosphericFogRenderFeature> fog;
    std::set<std::string> stripped;
};

TEST_F(EffectsScreenshotTest, FogChangesTheDistanceAndTheSkyButNotTheForeground) {
    LoadDemo(false);
    ASSERT_NE(fog->settings, nullptr);
    auto clear = Draw(false);
    auto foggy = Draw(true);
    ASSERT_NE(clear, nullptr);
    ASSERT_NE(foggy, nullptr);
    Save(*clear, "fog_off.png");
    Save(*foggy, "fog_on.png");

    Camera& cam = *Camera::main();
    // The track just ahead of the camera, the far end of the track, and the sky above the horizon.
    const Vector3 near = cam.WorldToScreenPoint({-1, 0, -0.8f});
    const Vector3 far = cam.WorldToScreenPoint({70, 0, 0});
    const Vector3 sky = cam.ViewportToScreenPoint({0.5f, 0.95f, 1});
    ASSERT_GT(near.z, 0);
    ASSERT_GT(far.z, 0);
    EXPECT_LE(Difference(At(*clear, near), At(*foggy, near)), 12)
        << "foreground " << Show(At(*clear, near)) << " vs " << Show(At(*foggy, near));
    EXPECT_GE(Difference(At(*clear, far), At(*foggy, far)), 30)
        << "distance " << Show(At(*clear, far)) << " vs " << Show(At(*foggy, far));
    const Color32 fogColor = Color32::From(fog->settings->color);
    EXPECT_LT(Difference(At(*foggy, far), fogColor), Difference(At(*clear, far), fogColor))
        << "the far track turns towards the fog colour";
    EXPECT_GE(Difference(At(*clear, sky), At(*foggy, sky)), 6) << "the sky is fogged by skyAlpha";
    EXPECT_GT(renderer->Stats().passes, 0);
}

TEST_F(EffectsScreenshotTest, ACameraStackedOnTheRaceCameraIsHazedInTheSamePassAndDrawsOverItsHaze) {
    LoadDemo(false);
    auto plain = Draw(true);
    ASSERT_NE(plain, nullptr);
    const int passes = renderer->Stats().passes;

    // An overlay of effects like the tap hint: far below the level, clearing only the depth, drawing one
    // layer; it looks the way the sunlight goes, so its haze is the fog colour without the sun's tint.
    GameObject& go = Create("Overlay Camera");
    go.transform().SetPositionAndRotation({0, -500, 0}, Light::Sun()->transform().Rotation());
    Camera& overlay = go.AddComponent<Camera>();
    overlay.clearFlags = CameraClearFlags::Depth;
    overlay.depth = 10;
    overlay.cullingMask = 1u << 5;
    GameObject& mark = CreatePrimitive(PrimitiveType::Cube);
    mark.SetLayer(5);
    mark.transform().SetPosition(go.transform().Position() + go.transform().Forward() * 6.0f);
    auto green = std::make_shared<Material>("Edgecart/Unlit");
    green->SetColor("_Color", {0, 1, 0, 1});
    mark.GetComponent<MeshRenderer>()->sharedMaterial = green;

    auto hazed = Draw(true);
    ASSERT_NE(hazed, nullptr);
    EXPECT_EQ(renderer->Stats().passes, passes) << "one fog pass for both cameras";
    const Color c = fog->settings->color;
    const float a = fog->settings->skyAlpha * c.a;
    const Vector3 centre = overlay.WorldToScreenPoint(mark.transform().Position());
    int checked = 0;
    for (int y = 4; y < height; y += 23)
        for (int x = 4; x < width; x += 19) {
            if (std::abs(x - centre.x) < width / 4 && std::abs(y - centre.y) < width / 4)
                continue; // the mark
            const Color p = plain->GetPixel(x, y);
            const Color32 expected =
                Color32::From({p.r + (c.r - p.r) * a, p.g + (c.g - p.g) * a, p.b + (c.b - p.b) * a, 1});
            const Color32 got = At(*hazed, {static_cast<float>(x), static_cast<float>(y), 0});
            EXPECT_LE(Difference(got, expected), 4)
                << x << "," << y << ": " << Show(got) << " not " << Show(expected);
            ++checked;
        }
    EXPECT_GT(checked, 200);
    EXPECT_EQ(At(*hazed, centre), Color32(0, 255, 0, 255)) << "what the overlay draws lies over its haze";
}

TEST_F(EffectsScreenshotTest, EachLevelsSkyIsAGradientBehindTheLevel) {
    LoadDemo(false);
    for (const char* level : {"Level01_Meadow", "Level05_Glacier", "Level07_Volcano", "Level08_Summit"}) {
        SCOPED_TRACE(level);
        BackgroundScript::Instance()->SetMaterial(
            AssetStore::Get().Load<Material>(std::string("effects/backgrounds/") + level + ".json"));
        auto frame = Draw(true);
        ASSERT_NE(frame, nullptr);
        Save(*frame, std::string("sky_") + level + ".png");
        const Color32 top = Color32::From(frame->GetPixel(width / 2, height - 3));
        const Color32 lower = Color32::From(frame->GetPixel(width / 2, height * 3 / 4));
        EXPECT_GE(Difference(top, lower), 20)
            << "a gradient, not one colour: " << Show(top) << " " << Show(lower);
    }
}

TEST_F(EffectsScreenshotTest, TheCoinBurstFliesInFrontOfTheInterfaceIntoTheMoneyIcon) {
    LoadDemo(true);
    pipeline.AddFeature(fog);
    // Scenery nearer to the camera than the interface's plane in camera mode, behind the settings button.
    Camera& cam = *Camera::main();
    const Vector3 settings =
        GameObject::Find("MainCanvas/PlayerStatusPanel/Content/SettingsArea/SettingsButton")
            ->transform()
            .Position();
    GameObject& post = CreatePrimitive(PrimitiveType::Cube);
    post.transform().SetPosition(cam.ScreenToWorldPoint({settings.x, settings.y, 4}));
    post.transform().SetRotation(cam.transform().Rotation());
    post.transform().SetLocalScale(Vec3::one * 0.35f);
    RunSeconds(0.5f); // the interface settles
    const Color32 button = At(*renderer->CaptureLastFrame(), settings);
    Ref<EffectsManager> effects = EffectsManager::Instance();
    ASSERT_TRUE(effects);
    Canvas& canvas = *effects->canvas;
    effects->SpawnMoneyEffect3D(1250);
    Transform& holder = *effects->m_moneyHolderTr;
    ASSERT_EQ(holder.ChildCount(), 1);
    Ref<GameObject> container(holder.GetChild(0).gameObject());

    RunSeconds(0.6f);
    auto scatter = renderer->CaptureLastFrame();
    Save(*scatter, "coins_scatter.png");
    EXPECT_EQ(canvas.renderMode, RenderMode::ScreenSpaceCamera);
    EXPECT_LE(Difference(At(*scatter, settings), button), 6)
        << "the interface stays over the scenery: " << Show(At(*scatter, settings)) << " vs " << Show(button);
    // Some coin's centre is drawn gold over whatever lies behind it.
    int gold = 0;
    for (int i = 0; i < container->transform().ChildCount(); ++i) {
        Transform& coin = container->transform().GetChild(i);
        if (coin.gameObject().name.rfind("BurstCoin", 0) != 0)
            continue;
        const Color32 c = At(*scatter, cam.WorldToScreenPoint(coin.Position()));
        gold += c.r > 150 && c.r > c.b + 60 ? 1 : 0;
    }
    EXPECT_GE(gold, 1) << "no coin is seen";

    RunSeconds(0.45f);
    Save(*renderer->CaptureLastFrame(), "coins_to_icon.png");
    for (int i = 0; i < 600 && container; ++i)
        RunFrames(1);
    EXPECT_FALSE(container) << "the burst ended";
    EXPECT_EQ(canvas.renderMode, RenderMode::ScreenSpaceOverlay);

    // The place the coins fly to lies on the money icon of the interface, seen from the level's start view.
    RunFrames(1);
    const Vector3 target = cam.WorldToScreenPoint(cam.transform().Position() + effects->m_worldMoneyIconPos);
    const auto corners = effects->m_moneyIcon->GetWorldCorners();
    EXPECT_GE(target.x, corners[0].x);
    EXPECT_LE(target.x, corners[2].x);
    EXPECT_GE(target.y, corners[0].y);
    EXPECT_LE(target.y, corners[2].y);
}

TEST_F(EffectsScreenshotTest, TheLevelCompleteExplosionFillsTheView) {
    LoadDemo(true);
    pipeline.AddFeature(fog);
    RunSeconds(0.5f);
    auto before = renderer->CaptureLastFrame();
    Ref<LevelCompleteExplosion> explosion = LevelCompleteExplosion::Instance();
    ASSERT_TRUE(explosion);
    explosion->PlayEffect();
    RunSeconds(0.7f);
    auto during = renderer->CaptureLastFrame();
    Save(*during, "level_complete.png");
    int particles = 0;
    for (const auto& d : explosion->m_data)
        particles += d.ps->particleCount();
    EXPECT_GT(particles, 100);
    int changed = 0;
    for (int y = 0; y < height; y += 8)
        for (int x = 0; x < width; x += 8)
            changed +=
                Difference(Color32::From(before->GetPixel(x, y)), Color32::From(during->GetPixel(x, y))) > 40;
    EXPECT_GT(changed, 40) << "confetti and sparkles over the view";
    RunSeconds(5.5f); // the last confetti has fallen
    particles = 0;
    for (const auto& d : explosion->m_data)
        particles += d.ps->particleCount();
    EXPECT_EQ(particles, 0) << "all gone after the sequence";
}

} // namespace
} // namespace ec::test
