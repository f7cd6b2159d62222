#pragma once

#include "engine/backend/Backend.h"

namespace engine {

// No window: input comes from scripts (engine::InputScript) and addresses are only recorded. When
// pixels are wanted, Init makes an offscreen GL context (EGL surfaceless on Mesa) and makes it current;
// the runner then sets the graphics device up on it.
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

  private:
    bool m_graphics = false;
};

}  // namespace engine
