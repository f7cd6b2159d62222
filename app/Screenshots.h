#pragma once

#include <string>
#include <utility>
#include <vector>

namespace app {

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
