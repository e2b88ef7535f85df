#pragma once
// Window: the game's window with an OpenGL 3.3 core context (through SDL2 and libepoxy): portrait
// 540x960 points by default, resizable, high-DPI aware (the drawable may have more pixels than points),
// vsync on unless switched off. The game's screen is the portrait viewport of the drawable (GameViewport:
// the whole drawable unless the window is wider than portrait, then a centred portrait part of it).
// PumpEvents hands pointer, touch and key events to Input (positions in pixels of that viewport from its
// bottom left; presses on the bars beside it go nowhere) and keeps Screen's size and dpi in step with the
// viewport; it returns false once the window was asked to close.
//
// Without a display, Create fails with a WindowError saying why; CreateForTests tries the default video
// driver and then SDL's offscreen driver (an EGL pbuffer, no X server needed).

#include "RenderSurface.h"
#include "ViewportPointer.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace ec {

struct WindowOptions {
    std::string title = "Edgecart";
    int width = 540; // points
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool hidden = false;
    // Use SDL's offscreen driver even when a display is there (benchmarks, tests).
    bool offscreen = false;

    // A hidden window of exactly width x height pixels (fixed size, no high-DPI scaling, no vsync), as
    // tests and benchmarks draw into.
    static WindowOptions Hidden(int width, int height) {
        WindowOptions o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        o.highDpi = false;
        o.resizable = false;
        return o;
    }
};

class Window final : public RenderSurface {
public:
    explicit Window(const WindowOptions& options = {});
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A window with a GL context for tests and benchmarks, or null with the reason in whyNot.
    static std::unique_ptr<Window> CreateForTests(WindowOptions options, std::string* whyNot);

    bool PumpEvents();
    bool CloseRequested() const { return closeRequested; }
    // As the window events left them: focus starts as given (a window manager reports its loss).
    bool Focused() const { return focused; }
    bool Minimised() const { return minimised; }
    void SwapBuffers() override;
    // Vsync on or off; false when the driver refuses.
    bool SetVsync(bool on);

    Vector2Int DrawableSize() const override;
    Vector2Int WindowSize() const;
    float Dpi() const override { return dpi; }
    std::string VideoDriver() const;
    std::string GlRendererName() const;
    // Resizes the window (points).
    void SetSize(int width, int height);

    // An overlay drawn over the game (the editor) sees every event first; when it returns true the event
    // is the overlay's and the game's input does not get it (closing and resizing are handled anyway).
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) { eventFilter = std::move(filter); }
    SDL_Window* Handle() const { return window; }
    void* GlContext() const { return context; }

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    float dpi = 160;
    bool closeRequested = false;
    std::function<bool(const SDL_Event&)> eventFilter;
    bool focused = true;
    bool minimised = false;
    bool pointerDown = false;
    ViewportPointer pointer;

    void UpdateScreen();
    // Window points (from the top left) to drawable pixels (from the bottom left).
    Vector2 ToPixels(float x, float y) const;
    void PushPointer(const InputEvent& e);
};

} // namespace ec
