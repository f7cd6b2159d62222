#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/Backend.h"

namespace app {

// The desktop window backend, or none where it cannot be made.
std::unique_ptr<engine::Backend> MakeWindowBackend();
// Sleeps until one frame at the target frame rate has passed since frameStart.
void PaceFrame(std::chrono::steady_clock::time_point frameStart);

// The --screenshot-at requests of a run: asks the renderer to capture the right frames.
class Screenshots {
  public:
    Screenshots(std::vector<std::pair<int, std::string>> requests, bool graphics);
    void BeforeFrame(int frame);
    const std::vector<std::string>& Written() const { return m_written; }
    bool AllWritten() const;

  private:
    std::vector<std::pair<int, std::string>> m_requests;
    std::vector<std::string> m_written;
    bool m_graphics;
    int m_failed = 0;
};

}  // namespace app
