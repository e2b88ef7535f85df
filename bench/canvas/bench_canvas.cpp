// Costs of the interface canvas per frame: layout, hit testing and batching of a 300-element canvas shaped
// like the game's interface (panels with sliced backgrounds, buttons with labels, icons, a masked list, a
// slider and a counting label), with the draw calls the batch needs.

#include "AssetStore.h"
#include "Button.h"
#include "Canvas.h"
#include "CanvasBatcher.h"
#include "CanvasScaler.h"
#include "CanvasTypes.h"
#include "EventSystem.h"
#include "GraphicRaycaster.h"
#include "Image.h"
#include "Log.h"
#include "Mask.h"
#include "RectTransform.h"
#include "RenderTypes.h"
#include "Screen.h"
#include "ShapeSprite.h"
#include "Slider.h"
#include "Text.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <nlohmann/json.hpp>

using namespace ec;

namespace {

// The raw JSON text is parsed with nlohmann's throwing parser, so a typing error in one of the
// descriptions below ends the run with an exception instead of a missing shape. The sprite comes
// back as a shared pointer, which lets many images use the same one.
std::shared_ptr<Sprite> Shape(const char* json) {
    return ShapeSprite::FromDescription(nlohmann::json::parse(json));
}

// A complete interface scene, built by the constructor and set up afresh by each benchmark before
// its timed loop. The pointers do not own anything: they refer to objects and components in the
// engine's active scene, so they are good only while that scene is.
struct UiWorld {
    Engine engine;
    GameObject* canvas = nullptr;
    EventSystem* events = nullptr;
    Text* counter = nullptr;
    Slider* slider = nullptr;
    int elements = 0;

    // Creates a child object with its rectangle and counts it. The object is returned by reference
    // so that the caller can chain AddComponent onto it, and anything not made through here has to
    // be counted by hand or is left out of the total.
    GameObject& Element(const std::string& name, GameObject& parent, Vector2 pos, Vector2 size) {
        GameObject& go = engine.ActiveScene().CreateObject(name, &parent);
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        ++elements;
        return go;
    }

    UiWorld() {
        Log::ClearSinks();
        engine.SetFixedFrameTime(1.0f / 60.0f);
        const char* assets = std::getenv("EDGECART_ASSETS");
        // EDGECART_ASSETS names the asset folder; without it, "assets" is looked up relative to
        // the working directory.
        AssetStore::Install(engine, assets ? assets : "assets");
        RegisterRenderTypes();
        RegisterCanvasTypes();
        // The screen size is fixed before the canvas and its scaler exist, so the first layout
        // already works with a portrait screen of 1080 by 1920.
        Screen::Set(1080, 1920, 420);
        engine.NewScene("Bench");

        auto panelSprite =
            Shape(R"({"size": [160, 160], "border": "auto", "shape": "roundedRect", "radius": 32,
                                     "gradient": {"top": "#FFFFFF", "bottom": "#DDE6F0"}, "outline": {"width": 4, "color": "#3A4A5C"}})");
        auto buttonSprite =
            Shape(R"({"size": [120, 60], "border": "auto", "shape": "roundedRect", "radius": 24,
                                      "gradient": {"top": "#7BE07F", "bottom": "#2E9E3A"}})");
        auto coin = Shape(R"({"size": [64, 64], "layers": [{"shape": "circle", "fill": "#FFC107",
                              "outline": {"width": 5, "color": "#E69500"}}, {"shape": "star", "rect": [0.25, 0.25, 0.5, 0.5]}]})");
        auto gear = Shape(
            R"({"size": [64, 64], "layers": [{"shape": "ring", "thickness": 14, "rect": [0.15, 0.15, 0.7, 0.7]},
                              {"shape": "rect", "rect": [0.43, 0.8, 0.14, 0.2], "repeat": 8, "origin": [0.5, 0.5]}]})");

        GameObject& root = engine.ActiveScene().CreateObject("MainCanvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        root.AddComponent<CanvasScaler>();
        root.AddComponent<GraphicRaycaster>();
        canvas = &root;
        // The root does not go through Element, so it is counted here. The total is 290 in the
        // panels, 9 around the strip, slider and counter, and this one: 300.
        ++elements;

        // 29 panels of 10 elements: a sliced background, three buttons with labels, two icons and a title.
        for (int p = 0; p < 29; ++p) {
            // Panels fill rows of nine: panel 10 is column 1 of row 1, at (-300, -680). The steps
            // of 100 and 120 are smaller than the 300 by 200 size, so neighbours overlap and one
            // point can lie over several panels.
            GameObject& panel = Element(
                "Panel" + std::to_string(p), root,
                {-400.0f + 100.0f * static_cast<float>(p % 9), -800.0f + 120.0f * static_cast<float>(p / 9)},
                {300, 200});
            auto& bg = panel.AddComponent<Image>();
            // All panels share one sprite object, as do the buttons, coins and gears, so a batch
            // can find equal sprites among them.
            bg.sprite = panelSprite;
            bg.type = Image::Type::Sliced;
            for (int b = 0; b < 3; ++b) {
                GameObject& btn =
                    Element("Button", panel, {-90.0f + 90.0f * static_cast<float>(b), -50}, {80, 40});
                auto& img = btn.AddComponent<Image>();
                img.sprite = buttonSprite;
                img.type = Image::Type::Sliced;
                btn.AddComponent<Button>();
                auto& label = Element("Label", btn, {0, 0}, {80, 40}).AddComponent<Text>();
                label.text = "BUY " + std::to_string(b + 1);
                label.fontSize = 18;
                label.alignment = TextAnchor::MiddleCenter;
                // The label covers its whole button, so it is taken out of hit testing; the panel
                // titles keep the default setting.
                label.raycastTarget = false;
            }
            Element("Coin", panel, {-110, 60}, {48, 48}).AddComponent<Image>().sprite = coin;
            Element("Gear", panel, {110, 60}, {48, 48}).AddComponent<Image>().sprite = gear;
            auto& title = Element("Title", panel, {0, 60}, {160, 40}).AddComponent<Text>();
            title.text = "LEVEL " + std::to_string(p + 1);
            title.fontSize = 28;
            title.alignment = TextAnchor::MiddleCenter;
        }
        // A masked strip with a scrolling row, a speed slider and a money counter: 10 more elements.
        GameObject& strip = Element("Strip", root, {0, 600}, {600, 80});
        strip.AddComponent<Image>().sprite = panelSprite;
        strip.AddComponent<Mask>();
        for (int i = 0; i < 5; ++i)
            Element("Round", strip, {-240.0f + 120.0f * static_cast<float>(i), 0}, {70, 70})
                .AddComponent<Image>()
                .sprite = coin;
        GameObject& sl = Element("SpeedSlider", root, {0, 800}, {600, 30});
        sl.AddComponent<Image>().sprite = buttonSprite;
        // The fill starts with no size of its own and is handed to the slider as its fillRect
        // below.
        GameObject& fill = Element("Fill", sl, {0, 0}, {0, 0});
        fill.AddComponent<Image>().color = {1, 0.6f, 0, 1};
        slider = &sl.AddComponent<Slider>();
        slider->fillRect = fill.GetComponent<RectTransform>();
        counter = &Element("MoneyText", root, {300, 900}, {300, 60}).AddComponent<Text>();
        counter->fontSize = 40;

        // The event system sits outside the canvas and is not part of the element count. It gets
        // no pointer source, since the benchmarks pass their own positions to RaycastAll.
        GameObject& es = engine.ActiveScene().CreateObject("EventSystem");
        events = &es.AddComponent<EventSystem>();
        events->SetPointerSource(nullptr);
        // One frame of zero length runs the first-frame work here, so that it does not land in the
        // timed loops.
        engine.Frame(0);
    }
};

void BM_CanvasFrame(benchmark::State& state) {
    UiWorld w;
    // The draw list and the hit list live outside the loop and are passed in again each time,
    // rather than being constructed anew per frame.
    UiDrawList list;
    std::vector<RaycastResult> hits;
    Canvas& canvas = *w.canvas->GetComponent<Canvas>();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // What changes every frame in play: the counter's text and the speed slider.
        w.counter->text = std::to_string(1000 + frame % 500) + " $";
        // The value climbs from 0 to 0.99 in steps of a hundredth and then starts over, while the
        // counter's number stays between 1000 and 1499 and so keeps its four digits.
        w.slider->SetValue(static_cast<float>(frame % 100) / 100.0f);
        // Layout comes after the changes and before the hit test and the batch, so that both work
        // on this frame's rectangles.
        canvas.UpdateLayout();
        // The point sweeps along y = 280 from x = 140 to x = 939, one pixel per frame, so the cost
        // is averaged over many positions.
        w.events->RaycastAll(Vector2(140 + frame % 800, 280), hits);
        CanvasBatcher::Build(canvas, list);
        benchmark::DoNotOptimize(list.Indices().data());
    }
    // These counters describe the state after the last iteration. The number of hits therefore
    // depends on where the sweep stopped, which follows from how many iterations the library chose
    // to run.
    state.counters["elements"] = w.elements;
    state.counters["draw_calls"] = static_cast<double>(list.Commands().size());
    state.counters["triangles"] = static_cast<double>(list.Indices().size() / 3);
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMicrosecond);

// The same sweep as in the whole frame, but over a scene that stays unchanged, so the time is that
// of the hit test alone.
void BM_HitTest(benchmark::State& state) {
    UiWorld w;
    std::vector<RaycastResult> hits;
    int i = 0;
    for (auto _ : state) {
        w.events->RaycastAll(Vector2(140 + (i++ % 800), 280), hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

// Nothing is modified between the calls, so this is the cost of laying out an interface that has
// already settled, unlike the layout inside BM_CanvasFrame.
void BM_Layout(benchmark::State& state) {
    UiWorld w;
    Canvas& canvas = *w.canvas->GetComponent<Canvas>();
    for (auto _ : state)
        canvas.UpdateLayout();
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
