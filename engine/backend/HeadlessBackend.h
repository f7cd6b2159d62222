#pragma once

#include "engine/backend/Backend.h"

namespace engine {

// No window: input comes from scripts (engine::InputScript) and addresses are only recorded. When
// pixels are wanted, the graphics layer makes an offscreen GL context (see engine/render).
class HeadlessBackend : public Backend {
  public:
    bool Init(const BackendConfig& config) override;
    void Shutdown() override;
    bool PumpEvents() override { return true; }
    void Present() override {}
    bool HasWindow() const override { return false; }
    bool HasGraphics() const override { return m_graphics; }
    std::filesystem::path DefaultDataDirectory() const override { return DefaultUserDataDirectory(); }
    void OpenURL(const std::string&) override {}
    std::string Name() const override { return "headless"; }

    // The graphics layer registers how it makes an offscreen context of a size, so this backend does
    // not depend on it.
    using GraphicsFactory = bool (*)(int width, int height);
    using GraphicsShutdown = void (*)();
    static void SetGraphicsFactory(GraphicsFactory factory, GraphicsShutdown shutdown);

  private:
    bool m_graphics = false;
};

}  // namespace engine
