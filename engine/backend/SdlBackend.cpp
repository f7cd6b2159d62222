#include "engine/backend/SdlBackend.h"

#include <SDL2/SDL.h>

#include <fmt/format.h>

#include "engine/backend/SurfaceCopy.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/gl/EglContext.h"
#include "engine/gl/SoftwareRenderer.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

constexpr const char* kOrganisation = "Korvell";
constexpr const char* kApplication = "Potwise3D";

KeyCode ToKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        default:
            return KeyCode::Other;
    }
}

bool Fail(const char* what) {
    Log::System(LogLevel::Error, fmt::format("Window: {} failed: {}", what, SDL_GetError()));
    return false;
}

}  // namespace

SdlBackend::~SdlBackend() {
    Shutdown();
}

bool SdlBackend::Init(const BackendConfig& config) {
    // Touches drive the pointer themselves; no mouse events made up from touches, and no touches
    // made up from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Fail("SDL_Init");
    m_sdlStarted = true;

    m_copyFrames = WantsCopiedFrames() && OpenPlainWindow(config);
    if (!m_copyFrames && !OpenGLWindow(config)) {
        Shutdown();
        return false;
    }
    PixelSize(m_pixelWidth, m_pixelHeight);
    Screen::SetSize(m_pixelWidth, m_pixelHeight);
    Log::System(LogLevel::Info, fmt::format("Window {} x {} on {}{}", m_pixelWidth, m_pixelHeight,
                                            SDL_GetCurrentVideoDriver(),
                                            m_copyFrames ? ", frames drawn offscreen and copied in" : ""));
    return true;
}

// A software rasterizer draws into memory whatever the target, so its frames are drawn offscreen
// and copied into a plain window: reading the finished frame is a memory copy, where copying it
// into a GL window's framebuffer is a drawn pass (that framebuffer is upside down to our images) of
// 3 to 4 ms of processor time at 720 x 1280. "windowCopyFrames" 1 copies on any renderer, 0 never.
bool SdlBackend::WantsCopiedFrames() {
    const int setting = Settings::GetInt("windowCopyFrames", -1);
    if (setting == 0)
        return false;
    if (!EglContext::Create()) {
        Log::System(LogLevel::Warning, "Window: no offscreen GL context; frames are swapped in the window");
        return false;
    }
    if (setting == 1 || SoftwareRenderer())
        return true;
    EglContext::Destroy();
    return false;
}

// A window without GL of its own; the offscreen context is current. False (and that context
// dropped) when SDL cannot give the window a surface to copy frames into.
bool SdlBackend::OpenPlainWindow(const BackendConfig& config) {
    // The display's own image (MIT-SHM on X11), not a texture of an SDL renderer on a GL context
    // of SDL's making beside ours.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (config.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                config.width, config.height, flags);
    if (m_window && SDL_GetWindowSurface(m_window))
        return true;
    Log::System(
        LogLevel::Warning,
        fmt::format("Window: no surface to copy frames into ({}); using GL in the window", SDL_GetError()));
    if (m_window)
        SDL_DestroyWindow(m_window);
    m_window = nullptr;
    EglContext::Destroy();
    return false;
}

bool SdlBackend::OpenGLWindow(const BackendConfig& config) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (config.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    // A smoothed scene is drawn in the graphics device's own framebuffers and resolved into the
    // window (its edge filter marks edges in the window's depth); a single-sampled one without the
    // filter is drawn straight into the window. Both want a depth and a stencil buffer there; a
    // display without such a window gets one without, and the device copies the frame in instead.
    for (int depth : {24, 0}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depth > 0 ? 8 : 0);
        m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    config.width, config.height, flags);
        if (m_window)
            m_context = SDL_GL_CreateContext(m_window);
        if (m_context)
            break;
        Log::System(
            LogLevel::Warning,
            fmt::format("Window: could not open one with a {}-bit depth buffer: {}", depth, SDL_GetError()));
        if (m_window)
            SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (!m_context)
        return Fail("SDL_CreateWindow");
    SDL_GL_MakeCurrent(m_window, m_context);
    SDL_GL_SetSwapInterval(0);  // the runner paces frames to the target frame rate
    return true;
}

void SdlBackend::PixelSize(int& width, int& height) const {
    if (m_copyFrames)
        SDL_GetWindowSizeInPixels(m_window, &width, &height);
    else
        SDL_GL_GetDrawableSize(m_window, &width, &height);
}

void SdlBackend::Shutdown() {
    if (m_copyFrames)
        EglContext::Destroy();
    m_copyFrames = false;
    if (m_context) {
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_sdlStarted = false;
    }
    m_fingers.clear();
}

bool SdlBackend::PumpEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        open = HandleEvent(event) && open;
    return open;
}

bool SdlBackend::HandleEvent(const SDL_Event& event) {
    using Type = InputEvent::Type;
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                QueuePointer(
                    static_cast<int>(event.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp),
                    0, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                QueuePointer(static_cast<int>(Type::PointerMove), 0, static_cast<float>(event.motion.x),
                             static_cast<float>(event.motion.y));
            }
            break;
        case SDL_FINGERDOWN:
            QueueTouch(static_cast<int>(Type::PointerDown), event.tfinger.fingerId, event.tfinger.x,
                       event.tfinger.y);
            break;
        case SDL_FINGERMOTION:
            QueueTouch(static_cast<int>(Type::PointerMove), event.tfinger.fingerId, event.tfinger.x,
                       event.tfinger.y);
            break;
        case SDL_FINGERUP:
            QueueTouch(static_cast<int>(Type::PointerUp), event.tfinger.fingerId, event.tfinger.x,
                       event.tfinger.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!event.key.repeat) {
                InputEvent e;
                e.type = event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp;
                e.key = ToKeyCode(event.key.keysym.sym);
                Input::QueueEvent(e);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        default:
            break;
    }
    return true;
}

void SdlBackend::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            SyncSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            // Restored but not focused yet still counts as back in front: the game runs again.
            SetPaused(false);
            break;
        default:
            break;
    }
}

void SdlBackend::SyncSize() {
    int w = 0, h = 0;
    PixelSize(w, h);
    if (w <= 0 || h <= 0 || (w == m_pixelWidth && h == m_pixelHeight))
        return;
    m_pixelWidth = w;
    m_pixelHeight = h;
    if (m_onResize)
        m_onResize(w, h);
    Screen::SetSize(w, h);
}

// Window coordinates (top-left origin, in window points) to frame pixels from the bottom-left.
void SdlBackend::QueuePointer(int type, int pointer, float windowX, float windowY) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const float sx = static_cast<float>(m_pixelWidth) / static_cast<float>(ww > 0 ? ww : 1);
    const float sy = static_cast<float>(m_pixelHeight) / static_cast<float>(wh > 0 ? wh : 1);
    InputEvent e;
    e.type = static_cast<InputEvent::Type>(type);
    e.pointer = pointer;
    e.x = windowX * sx;
    e.y = static_cast<float>(m_pixelHeight) - windowY * sy;
    Input::QueueEvent(e);
}

void SdlBackend::QueueTouch(int type, int64_t finger, float normalizedX, float normalizedY) {
    const auto kind = static_cast<InputEvent::Type>(type);
    auto it = m_fingers.find(finger);
    if (kind == InputEvent::Type::PointerDown && it == m_fingers.end()) {
        // The first finger down while none is held becomes pointer 0; the others 1, 2, ...
        int number = 0;
        while (PointerInUse(number))
            ++number;
        it = m_fingers.emplace(finger, number).first;
    }
    if (it == m_fingers.end())
        return;
    InputEvent e;
    e.type = kind;
    e.pointer = it->second;
    e.x = normalizedX * static_cast<float>(m_pixelWidth);
    e.y = (1.0f - normalizedY) * static_cast<float>(m_pixelHeight);
    Input::QueueEvent(e);
    if (kind == InputEvent::Type::PointerUp)
        m_fingers.erase(it);
}

bool SdlBackend::PointerInUse(int number) const {
    for (const auto& [finger, pointer] : m_fingers) {
        if (pointer == number)
            return true;
    }
    return false;
}

void SdlBackend::SetPaused(bool paused) {
    if (paused == m_paused)
        return;
    m_paused = paused;
    Application::NotifyPause(paused);
}

void SdlBackend::Present() {
    if (m_window && m_context)
        SDL_GL_SwapWindow(m_window);
}

void SdlBackend::ShowFrame(const std::vector<uint8_t>& rgbaBottomUp, int width, int height) {
    if (!m_window || !m_copyFrames)
        return;
    // The surface is made again after the window changes size; SDL hands out the current one.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) {
        Log::System(LogLevel::Warning, fmt::format("Window: no surface for the frame: {}", SDL_GetError()));
        return;
    }
    CopyFrameToSurface(rgbaBottomUp, width, height, *surface, m_rows);
    SDL_UpdateWindowSurface(m_window);
}

std::filesystem::path SdlBackend::DefaultDataDirectory() const {
    char* path = SDL_GetPrefPath(kOrganisation, kApplication);
    if (!path)
        return DefaultUserDataDirectory();
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

void SdlBackend::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::System(LogLevel::Warning, fmt::format("Could not open {}: {}", url, SDL_GetError()));
    }
}

}  // namespace engine
