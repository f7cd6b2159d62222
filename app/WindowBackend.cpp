#include "app/WindowBackend.h"

#include <thread>

#include "engine/backend/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/render/GraphicsDevice.h"

namespace app {

std::unique_ptr<engine::Backend> MakeWindowBackend() {
    return std::make_unique<engine::SdlBackend>();
}

void PaceFrame(std::chrono::steady_clock::time_point frameStart) {
    int fps = engine::Application::TargetFrameRate();
    if (fps <= 0)
        return;
    auto next = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(1.0 / fps));
    const auto spare = std::chrono::duration<double>(next - std::chrono::steady_clock::now()).count();
    if (spare <= 0.0)
        return;
    // Time to spare: the finished frame goes on screen as soon as it is drawn rather than after the
    // sleep (one still being drawn then is shown as the next frame begins to draw).
    engine::GraphicsDevice::PresentIfDrawnWithin(spare);
    std::this_thread::sleep_until(next);
}

}  // namespace app
