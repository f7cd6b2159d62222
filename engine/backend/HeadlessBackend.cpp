/*
 * Sets the screen size from the configuration and holds an offscreen GL context only when pixels
 * are wanted, failing Init if that context cannot be made.
 */
#include "engine/backend/HeadlessBackend.h"

#include "engine/core/Log.h"
#include "engine/gl/EglContext.h"
#include "engine/input/Input.h"

namespace engine {

bool HeadlessBackend::Init(const BackendConfig& config) {
    Screen::SetSize(config.width, config.height);
    if (config.wantPixels) {
        m_graphics = EglContext::Create();
        if (!m_graphics) {
            Log::System(LogLevel::Error, "Headless run could not make an offscreen GL context");
            return false;
        }
    }
    return true;
}

void HeadlessBackend::Shutdown() {
    if (m_graphics)
        EglContext::Destroy();
    // Cleared so a second Shutdown does not destroy the context again.
    m_graphics = false;
}

}  // namespace engine
