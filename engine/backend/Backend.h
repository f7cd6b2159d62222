#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct BackendConfig {
    int width = 720;
    int height = 1280;
    std::string title = "Potwise 3D";
    bool resizable = true;
    // Headless: no window. Pixels (screenshots, render tests) come from an offscreen GL context.
    bool headless = true;
    // Create the GL context (and so render frames) even without a window.
    bool wantPixels = false;
};

// The platform below the engine: window, input events, GL context, data directory, opening addresses.
// The desktop backend is SDL2; headless runs use the headless backend; a web backend can sit beside.
class Backend {
  public:
    virtual ~Backend() = default;

    virtual bool Init(const BackendConfig& config) = 0;
    virtual void Shutdown() = 0;
    // Moves pending window and input events into engine::Input (and Screen, Application). Returns
    // false once the user asked to close the window.
    virtual bool PumpEvents() = 0;
    // Shows the finished frame (swap), if there is a window.
    virtual void Present() = 0;
    // The GL context draws offscreen, and finished frames reach the window as pixels (ShowFrame)
    // instead of by a swap.
    virtual bool CopiesFrames() const { return false; }
    // Puts a frame of width x height RGBA8 pixels, rows bottom-up, into the window.
    virtual void ShowFrame(const std::vector<uint8_t>& /*rgbaBottomUp*/, int /*width*/, int /*height*/) {}
    virtual bool HasWindow() const = 0;
    // Whether a GL context exists and frames are rendered.
    virtual bool HasGraphics() const = 0;
    // Per-installation data directory (the persistent data path) when none is given.
    virtual std::filesystem::path DefaultDataDirectory() const = 0;
    // Hands an address to the system (the application records it too).
    virtual void OpenURL(const std::string& url) = 0;
    virtual std::string Name() const = 0;

    // Called with the new drawable size in pixels when the window changes size (the runner hands it
    // to the graphics device, which the backend knows nothing of).
    void SetResizeHandler(std::function<void(int width, int height)> handler) {
        m_onResize = std::move(handler);
    }

  protected:
    std::function<void(int, int)> m_onResize;
};

// The default data directory of this installation: $XDG_DATA_HOME/Korvell/Potwise3D/ (or
// ~/.local/share/...), as SDL's preference path would give it.
std::filesystem::path DefaultUserDataDirectory();

}  // namespace engine
