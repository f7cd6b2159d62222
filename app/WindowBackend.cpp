#include "app/WindowBackend.h"

#include <cstdio>
#include <thread>

#include "engine/backend/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/render/Capture.h"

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

Screenshots::Screenshots(std::vector<std::pair<int, std::string>> requests, bool graphics)
    : m_requests(std::move(requests)), m_graphics(graphics) {}

void Screenshots::BeforeFrame(int frame) {
    for (const auto& [at, file] : m_requests) {
        if (at != frame)
            continue;
        if (!m_graphics) {
            std::fprintf(stderr, "Screenshot %s skipped: this run has no graphics\n", file.c_str());
            ++m_failed;
            continue;
        }
        engine::Capture::RequestPNG(file, [this](bool ok, const std::filesystem::path& path) {
            if (ok) {
                m_written.push_back(path.string());
            } else {
                std::fprintf(stderr, "Screenshot %s could not be written\n", path.string().c_str());
                ++m_failed;
            }
        });
    }
}

bool Screenshots::AllWritten() const {
    return m_failed == 0;
}

}  // namespace app
