#include "engine/backend/HeadlessBackend.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

HeadlessBackend::GraphicsFactory g_factory = nullptr;
HeadlessBackend::GraphicsShutdown g_shutdown = nullptr;

}  // namespace

void HeadlessBackend::SetGraphicsFactory(GraphicsFactory factory, GraphicsShutdown shutdown) {
    g_factory = factory;
    g_shutdown = shutdown;
}

bool HeadlessBackend::Init(const BackendConfig& config) {
    Screen::SetSize(config.width, config.height);
    if (config.wantPixels) {
        if (!g_factory) {
            Log::System(LogLevel::Error, "Headless run asked for pixels, but no graphics layer is linked in");
            return false;
        }
        m_graphics = g_factory(config.width, config.height);
        if (!m_graphics) {
            Log::System(LogLevel::Error, "Headless run could not make an offscreen GL context");
            return false;
        }
    }
    return true;
}

void HeadlessBackend::Shutdown() {
    if (m_graphics && g_shutdown)
        g_shutdown();
    m_graphics = false;
}

}  // namespace engine
