#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/backend/Backend.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

// The desktop backend: an SDL2 window (portrait 720 x 1280 by default, resizable) with a GL 3.3 core
// context: the window's own, or on a software rasterizer an offscreen one whose frames are copied
// into the window. The left mouse button and the first touch drive pointer 0 (positions from the
// bottom-left corner, in frame pixels); Escape is the back key; focus and minimising give the
// application's background/foreground notifications. Frame pacing is the runner's job (no vsync).
class SdlBackend : public Backend {
  public:
    ~SdlBackend() override;

    bool Init(const BackendConfig& config) override;
    void Shutdown() override;
    bool PumpEvents() override;
    void Present() override;
    bool CopiesFrames() const override { return m_copyFrames; }
    void ShowFrame(const std::vector<uint8_t>& rgbaBottomUp, int width, int height) override;
    bool HasWindow() const override { return m_window != nullptr; }
    bool HasGraphics() const override { return m_context != nullptr || m_copyFrames; }
    std::filesystem::path DefaultDataDirectory() const override;
    void OpenURL(const std::string& url) override;
    std::string Name() const override { return "sdl"; }

  private:
    bool WantsCopiedFrames();
    bool OpenPlainWindow(const BackendConfig& config);
    bool OpenGLWindow(const BackendConfig& config);
    void PixelSize(int& width, int& height) const;
    bool HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void QueuePointer(int type, int pointer, float windowX, float windowY);
    void QueueTouch(int type, int64_t finger, float normalizedX, float normalizedY);
    bool PointerInUse(int number) const;
    void SetPaused(bool paused);
    void SyncSize();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_sdlStarted = false;
    // Frames are drawn on an offscreen context and copied into the window's surface.
    bool m_copyFrames = false;
    std::vector<uint8_t> m_rows;
    bool m_paused = false;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    // Touches in progress: finger id -> pointer number (the first touch is pointer 0).
    std::map<int64_t, int> m_fingers;
};

}  // namespace engine
