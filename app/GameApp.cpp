#include "GameApp.h"

#include "AllTypes.h"
#include "AssetStore.h"
#include "Clock.h"
#include "EditorModel.h"
#include "EditorUi.h"
#include "Engine.h"
#include "EventSystem.h"
#include "GlRenderer.h"
#include "Input.h"
#include "KeyCode.h"
#include "KeyValueStore.h"
#include "Log.h"
#include "NullRenderer.h"
#include "PauseState.h"
#include "Random.h"
#include "RenderPipeline.h"
#include "RunFigures.h"
#include "ScriptedInput.h"
#include "Sound.h"
#include "Window.h"
#include "ads/DemoAdProvider.h"
#include "camera/AtmosphericFogRenderFeature.h"
#include "economy/MainData.h"
#include "economy/TimeManager.h"
#include "flow/AutoPlayer.h"
#include "flow/RaceSummary.h"
#include "flow/RoundLog.h"
#include "ui/PausePanel.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

namespace ec {

namespace {
std::atomic<bool> stopSignal{false};

void OnSignal(int) {
    stopSignal = true;
}

// The game's scene list: scenes/list.json names the scene files in order.
std::vector<std::string> ReadSceneList(AssetStore& store) {
    nlohmann::json list = store.ReadJson("scenes/list.json");
    std::vector<std::string> out;
    if (!list.contains("scenes") || !list["scenes"].is_array())
        throw SceneLoadError("scenes/list.json: expected {\"scenes\": [\"file.json\", ...]}");
    for (const auto& s : list["scenes"]) {
        if (!s.is_string())
            throw SceneLoadError("scenes/list.json: each scene is a file path");
        out.push_back(s.get<std::string>());
    }
    return out;
}

std::string DefaultAssetsDir() {
    if (const char* env = std::getenv("EDGECART_ASSETS"))
        return env;
    return "assets";
}
} // namespace

int RunGame(const Options& o) {
    // First of all: a stop asked for while the game loads ends it after loading, as any other stop does.
    // Unblocked too, in case the launcher started us with them blocked.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
    Log::UseTerminal();
    // The window outlives the engine: the GL renderer the engine owns draws into it until the end.
    std::unique_ptr<Window> window;
    Engine engine;
    // In edit mode the game runs only between F5 and F5.
    engine.SetPlaying(o.edit.empty());
    Random::InitState(o.seedGiven ? o.seed : static_cast<uint64_t>(std::random_device{}()));
    if (o.fixedDt > 0)
        engine.SetFixedFrameTime(o.fixedDt);

    std::string assets = o.assets.empty() ? DefaultAssetsDir() : o.assets;
    if (!std::filesystem::is_directory(assets)) {
        Log::Errorf("edgecart: the assets folder '{}' does not exist (use --assets DIR)", assets);
        return 1;
    }
    if (!o.timeServer.empty())
        TimeManager::SetTimeServerUrl(o.timeServer);
    if (o.clockOffset)
        Clock::SetShift(TimeSpan::FromSeconds(*o.clockOffset));
    // A file-size limit (ulimit -f) must not kill the game halfway through a write: the write then fails
    // with EFBIG, and the store and the events file report it as they report a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    KeyValueStore& values = o.store.empty() ? KeyValueStore::Shared() : KeyValueStore::OpenShared(o.store);
    if (values.InUseElsewhere()) {
        Log::Errorf("edgecart: the game is already running with the store {}; close it first or choose "
                    "another file with --store",
                    values.Path().string());
        return 1;
    }
    // The game reads the stored level number when it starts.
    if (o.level)
        values.SetInt(MainData::currentLevelKey, *o.level - 1);
    AssetStore& store = AssetStore::Install(engine, assets);
    RegisterAllTypes();
    if (o.demoAds)
        AdProvider::Attach(std::make_shared<DemoAdProvider>());
    Input::Install(engine);
    if (!o.input.empty()) {
        try {
            Input::AddSource(ScriptedInput::Load(o.input));
        } catch (const std::exception& e) {
            Log::Errorf("--input: {}", e.what());
            return 2;
        }
    }
    FrameRenderer* renderer = nullptr;
    GlRenderer* glRenderer = nullptr;
    if (!o.headless) {
        try {
            WindowOptions wo;
            wo.vsync = !o.noVsync;
            if (o.windowWidth > 0) {
                wo.width = o.windowWidth;
                wo.height = o.windowHeight;
            }
            window = std::make_unique<Window>(wo);
            auto gl = std::make_unique<GlRenderer>(*window);
            renderer = gl.get();
            glRenderer = gl.get();
            engine.SetRenderer(std::move(gl));
        } catch (const std::exception& e) {
            Log::Errorf("edgecart: no window ({}); run with --headless to play without one", e.what());
            return 1;
        }
    } else {
        auto null = std::make_unique<NullRenderer>();
        renderer = null.get();
        engine.SetRenderer(std::move(null));
    }
    for (const auto& name : o.debug)
        if (!TypeRegistry::EnableDebug(name))
            Log::Warningf("--debug: no class named '{}' has a trace switch", name);

    std::unique_ptr<EditorModel> editor;
    try {
        // The fog pass of every game camera; a missing shader leaves the pass drawing nothing.
        RenderPipeline::Default().AddFeature(
            store.Load<AtmosphericFogRenderFeature>("effects/AtmosphericFog.json"));
        engine.SetSceneList(ReadSceneList(store));
        if (!o.edit.empty()) {
            editor = std::make_unique<EditorModel>(engine, store);
            editor->Open(o.edit);
            if (!o.select.empty()) {
                GameObject* chosen = GameObject::Find(o.select);
                if (!chosen || chosen->GetScene() != &editor->EditedScene()) {
                    Log::Errorf("edgecart: --select: no object at '{}' in {}", o.select, o.edit);
                    return 2;
                }
                editor->Select(chosen);
            }
        } else if (o.scene.empty())
            engine.LoadSceneNow(0);
        else
            engine.LoadSceneFileNow(o.scene);
    } catch (const std::exception& e) {
        Log::Errorf("edgecart: cannot load the game scene: {}", e.what());
        return 1;
    }

    // The editor's panels over the window: they see its events first and draw after the frame.
    // In the game they start hidden and show the live objects (F1).
    std::unique_ptr<EditorModel> liveEditor;
    std::unique_ptr<EditorUi> editorUi;
    if (window) {
        if (!editor)
            liveEditor = std::make_unique<EditorModel>(engine, store);
        editorUi = std::make_unique<EditorUi>(*window, editor ? *editor : *liveEditor, engine);
        editorUi->visible = editor != nullptr;
        window->SetEventFilter([&editorUi](const SDL_Event& e) { return editorUi->HandleEvent(e); });
        glRenderer->SetOverlay([&editorUi] { editorUi->Draw(); });
    }

    if (o.autoplay) {
        const uint64_t seed = o.seedGiven ? o.seed : 1;
        std::string ignored; // the options checked the profile
        if (o.skill.empty())
            AutoPlayer::Install(seed);
        else
            AutoPlayer::Install(seed, *PlayerProfile::Parse(o.skill, ignored));
    }
    Ref<RoundLog> roundLog;
    if (o.matches && !editor)
        roundLog = &RoundLog::Install();
    // Sound plays in a window only: headless runs open no audio device. The stored choice of M is kept
    // under a key of the executable's own; --mute silences one run without changing it.
    Audio* audio = nullptr;
    if (!o.headless && !editor) {
        audio = &Sound::Install(store, true);
        audio->SetMuted(o.mute || values.GetInt(Sound::kMutedKey) != 0);
        audio->PlayMusic("music_loop");
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // A window with vsync paces itself; headless runs with a fixed frame time run flat out.
    const bool paced = (o.headless && o.fixedDt <= 0) || (!o.headless && o.noVsync);
    // 60 frames a second unless the scene asks for another rate.
    auto frameBudget = [&engine] {
        const int fps = engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : 60;
        return std::chrono::microseconds(1000000 / fps);
    };
    RunFigures figures;
    // While editing the game clock stands still; the run's limits count the driver's own frames and time.
    int editFrames = 0;
    double editSeconds = 0;
    auto framesSoFar = [&] {
        return editor ? editFrames : engine.GetTime().frameCount;
    };
    auto secondsSoFar = [&] {
        return editor ? editSeconds : engine.GetTime().time;
    };
    PauseState pause;
    // The player's pause shows the pause panel of the scene, when it has one.
    auto togglePause = [&pause] {
        pause.ToggleByPlayer();
        if (Ref<PausePanel> panel = PausePanel::Current()) {
            if (pause.PausedByPlayer())
                panel->Show();
            else
                panel->Hide();
        }
    };
    auto limitReached = [&] {
        return (o.frames && framesSoFar() >= *o.frames) || (o.seconds && secondsSoFar() >= *o.seconds - 1e-9);
    };
    while (!engine.QuitRequested() && !stopSignal) {
        if (window && !window->PumpEvents())
            break;
        if (limitReached())
            break;
        if (roundLog && roundLog->MatchesEnded() >= *o.matches)
            break;
        auto now = Clock::now();
        float real = std::chrono::duration<float>(now - last).count();
        last = now;
        if (editor) {
            if (!editor->Frame(real))
                Input::Sample(Time::timeAsDouble()); // a game frame samples it itself
            ++editFrames;
            editSeconds += o.fixedDt > 0 ? o.fixedDt : real;
            if (Input::GetKeyDown(KeyCode::F5)) {
                try {
                    if (editor->Playing())
                        editor->Stop();
                    else
                        editor->Play();
                } catch (const std::exception& e) {
                    Log::Errorf("editor: {}", e.what());
                }
            }
        } else {
            if (window) {
                pause.SetFocused(window->Focused());
                pause.SetMinimised(window->Minimised());
            }
            if (bool paused = false; pause.TakeChange(paused)) {
                engine.SetPaused(paused);
                if (audio)
                    audio->SetPaused(paused);
            }
            if (pause.Frozen()) {
                // Escape or the pause panel's resume button resumes, Q or its quit button quits; the
                // pointer reaches the interface alone (the panel), none of the game.
                Input::Sample(Time::timeAsDouble());
                Ref<PausePanel> panel = PausePanel::Current();
                if (pause.PausedByPlayer())
                    if (EventSystem* events = EventSystem::Current())
                        events->Step();
                if (Input::GetKeyDown(KeyCode::Escape) || (panel && panel->TakeResumeRequest()))
                    togglePause();
                else if (pause.PausedByPlayer() && Input::GetKeyDown(KeyCode::Q))
                    engine.Quit();
                if (pause.PausedByPlayer())
                    engine.GetRenderer()->Render(engine);
                // A minimised window is not paced by vsync.
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
                continue;
            }
            // The panels over the game pause, step and scale its time as they do in edit mode.
            if (!liveEditor) // no window
                engine.Frame(real);
            else if (!liveEditor->Frame(real))
                Input::Sample(Time::timeAsDouble());
            if (Input::GetKeyDown(KeyCode::Escape))
                togglePause();
            if (audio && Input::GetKeyDown(KeyCode::M)) {
                audio->SetMuted(!audio->Muted());
                values.SetInt(Sound::kMutedKey, audio->Muted() ? 1 : 0);
            }
        }
        // Only for the summary: kept for every frame, the times would grow all through a long session.
        if (o.summary)
            figures.AddFrame(std::chrono::duration<double, std::milli>(Clock::now() - now).count(),
                             renderer->Stats().drawCalls); // the interface's draws are among them
        // After the last frame of the run nothing waits for the next one.
        if (paced && !limitReached()) {
            auto spent = Clock::now() - now;
            if (spent < frameBudget())
                std::this_thread::sleep_for(frameBudget() - spent);
        }
    }
    // The editor's panels are drawn over the window after the frame: their screenshot draws once more and
    // keeps the window's picture.
    if (!o.screenshot.empty() && editorUi && editorUi->visible) {
        glRenderer->CaptureWindowOnNextPresent();
        glRenderer->Render(engine);
    }
    engine.Quit();
    const bool mutedAtEnd = audio && audio->Muted();
    Sound::Uninstall();
    int status = 0;
    if (!o.screenshot.empty()) {
        std::string error;
        if (!renderer->SaveLastFrame(o.screenshot, &error)) {
            Log::Errorf("--screenshot: {}", error);
            status = 1;
        }
    }

    if (o.summary) {
        nlohmann::json summary;
        summary["frames"] = engine.GetTime().frameCount;
        summary["seconds"] = engine.GetTime().time;
        FillRaceSummary(summary);
        if (roundLog)
            FillRoundLog(summary, *roundLog);
        summary["errors"] = engine.Errors().Count();
        summary["performance"] = figures.ToJson();
        if (audio)
            summary["sound"] = {{"muted", mutedAtEnd}};
        std::printf("%s\n", summary.dump(2).c_str());
    }
    if (editorUi) {
        glRenderer->SetOverlay(nullptr);
        window->SetEventFilter(nullptr);
        editorUi.reset();
    }
    engine.SetRenderer(nullptr); // the GL renderer goes before the window
    return status;
}

} // namespace ec
