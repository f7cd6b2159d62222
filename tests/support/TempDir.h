#pragma once

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testsupport {

// A fresh private folder under the system's temporary directory, removed with everything in it.
// When no folder can be made the constructor throws, so the test that asked for it fails.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "potwise-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        if (!made)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        m_path = std::filesystem::path(made);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

}  // namespace testsupport
