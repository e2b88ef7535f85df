/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into the game's input and
 * screen state. PumpEvents drains the queue: pointer positions become drawable pixels counted from
 * the bottom, pass through the viewport mapping in PushPointer and end in Input, while keys go
 * there directly. UpdateScreen ties the drawable's size to both the pointer mapping and Screen, so
 * it has to run after each change of size. The constructor and destructor pair the video
 * reference, window and context.
 */
#include "Window.h"

#include "GameViewport.h"
#include "Input.h"
#include "Screen.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <epoxy/gl.h>

namespace ec {

namespace {
// Letters, digits and function keys are mapped by offset, which needs both enums to number them
// consecutively: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2. A key without a mapping gives
// None, which PumpEvents drops.
KeyCode FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, while Input gets right as 1 and middle as 2.
// Other buttons give -1 and are ignored.
int FromSdlButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// SDL keeps its video subsystem counted; each window holds one reference.
void InitVideo(bool offscreen) {
    // SDL reads the hint when the video subsystem starts, so it is set only while that is down; a
    // later offscreen window shares the driver already running.
    if (offscreen && !SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("no video device: ") + SDL_GetError());
}
} // namespace

Window::Window(const WindowOptions& o) {
    InitVideo(o.offscreen);
    // The attributes must be set before the window is created, as they decide its pixel format and
    // the context made for it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn into a render texture of the renderer's and copied into the window, which so
    // needs no depth or stencil buffer of its own (a frame's worth of memory each).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (o.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                              o.height, flags);
    if (!window) {
        // The message is copied before the cleanup calls, which may overwrite SDL's error text.
        // The destructor does not run when a constructor throws, so the video reference is given
        // back here.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window: " + why);
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot make an OpenGL 3.3 core context: " + why);
    }
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
    SetVsync(o.vsync);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
        // The display reports dots per inch of points; the drawable may have more pixels per point.
        Vector2Int px = DrawableSize(), pt = WindowSize();
        // A reported 110 with 1080 pixels across 540 points gives 220. If the display gives no
        // figure, dpi keeps its default of 160.
        dpi = pt.x > 0 ? ddpi * static_cast<float>(px.x) / static_cast<float>(pt.x) : ddpi;
    }
    // Comes after the dpi is settled, because Screen is given that value too.
    UpdateScreen();
}

Window::~Window() {
    // Released in reverse order of creation: the context before its window, the video reference
    // last.
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::CreateForTests(WindowOptions o, std::string* whyNot) {
    std::string reasons;
    const char* preset = std::getenv("SDL_VIDEODRIVER");
    // With no driver chosen, a display (Xvfb) is tried first, then the offscreen driver.
    for (bool offscreen : {false, true}) {
        // A driver named in the environment gets the one attempt and is not replaced by the
        // offscreen one.
        if (offscreen && preset)
            break;
        o.offscreen = offscreen;
        try {
            return std::make_unique<Window>(o);
        } catch (const WindowError& e) {
            reasons += std::string(reasons.empty() ? "" : "; ") + (offscreen ? "offscreen: " : "default: ") +
                       e.what();
        }
    }
    // Reached when no attempt succeeded; on success whyNot is left as it was.
    if (whyNot)
        *whyNot = reasons;
    return nullptr;
}

bool Window::SetVsync(bool on) {
    // The swap interval belongs to the current context, which is why the constructor makes the
    // context current first.
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

Vector2Int Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

Vector2Int Window::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

std::string Window::GlRendererName() const {
    // glGetString can return null, for instance without a current context, and a std::string must
    // not be built from null.
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + " (" + (v ? v : "?") + ")";
}

void Window::SetSize(int w, int h) {
    SDL_SetWindowSize(window, w, h);
    // Brings Screen up to date at once instead of waiting for the resize event in the next
    // PumpEvents.
    UpdateScreen();
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window);
}

void Window::UpdateScreen() {
    Vector2Int px = DrawableSize();
    // An empty drawable would give no usable viewport, so the last viewport and screen size stay
    // in force.
    if (px.x <= 0 || px.y <= 0)
        return;
    // The game's screen is the portrait viewport the renderer draws it in.
    pointer.SetViewport(GameViewport::Fit(px));
    Screen::Set(pointer.Viewport().width, pointer.Viewport().height, dpi);
}

// With a 540x960 window and a 1080x1920 drawable, the point (100, 200) is scaled to (200, 400) and
// flipped to (200, 1520). A zero window size falls back to a scale of 1.
Vector2 Window::ToPixels(float x, float y) const {
    Vector2Int px = DrawableSize(), pt = WindowSize();
    float sx = pt.x > 0 ? static_cast<float>(px.x) / pt.x : 1.0f;
    float sy = pt.y > 0 ? static_cast<float>(px.y) / pt.y : 1.0f;
    return {x * sx, static_cast<float>(px.y) - y * sy};
}

void Window::PushPointer(const InputEvent& e) {
    // Map returns nothing for an event that is not to reach the game, and that event ends here.
    if (auto mapped = pointer.Map(e))
        Input::Push(*mapped);
}

bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool taken = eventFilter && eventFilter(e);
        if (taken && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT)
            continue;
        switch (e.type) {
        case SDL_QUIT:
            closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            // One resize may raise both events; running UpdateScreen twice does no harm, as it
            // recomputes everything from the current size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateScreen();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                closeRequested = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                minimised = true;
            // A minimised window can come back maximised, so either event ends the minimised
            // state.
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                minimised = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break; // the finger events below carry touches
            int b = FromSdlButton(e.button.button);
            if (b < 0)
                break;
            Vector2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            PushPointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Down(p, b) : InputEvent::Up(p, b));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                PushPointer(InputEvent::Move(
                    ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Normalised to the window; the first finger is the pointer.
            Vector2Int px = DrawableSize();
            // Touches come as fractions of the window, so they are multiplied by the drawable size
            // without going through ToPixels: y = 0.25 at a height of 1920 gives 1440 from the
            // bottom.
            Vector2 p{e.tfinger.x * px.x, (1.0f - e.tfinger.y) * px.y};
            if (e.type == SDL_FINGERDOWN && !pointerDown) {
                pointerDown = true;
                PushPointer(InputEvent::Down(p));
            } else if (e.type == SDL_FINGERUP && pointerDown) {
                pointerDown = false;
                PushPointer(InputEvent::Up(p));
            } else if (e.type == SDL_FINGERMOTION && pointerDown) {
                PushPointer(InputEvent::Move(p));
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Key repeats are dropped, so holding a key pushes one press until its release.
            if (e.key.repeat)
                break;
            KeyCode k = FromSdl(e.key.keysym.sym);
            if (k != KeyCode::None)
                Input::Push(e.type == SDL_KEYDOWN ? InputEvent::KeyPress(k) : InputEvent::KeyRelease(k));
            break;
        }
        default:
            break;
        }
    }
    // Nothing clears closeRequested, so after a close request each later call returns false as
    // well.
    return !closeRequested;
}

} // namespace ec
