#include "app/WindowBackend.h"

#include <thread>

#include "engine/backend/SdlBackend.h"
#include "engine/core/Application.h"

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
    std::this_thread::sleep_until(next);
}

}  // namespace app
