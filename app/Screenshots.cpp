/*
 * Asks for a PNG capture of each requested frame as that frame comes up, and tallies the results
 * the capture callbacks report.
 */
#include "app/Screenshots.h"

#include <cstdio>
#include <filesystem>

#include "engine/render/Capture.h"

namespace app {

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
        // The callback holds this object's address, so the object must stay alive and in place
        // until the capture has reported.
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
    // Counts only failures reported so far, so it is also true while a capture is pending.
    return m_failed == 0;
}

}  // namespace app
