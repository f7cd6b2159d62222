#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/genassets/Image.h"

namespace genassets {

// The output folder: makes sub-folders on demand, writes each asset, and remembers what it wrote and
// whether anything failed, so the run can end with a clear result.
class Output {
  public:
    explicit Output(std::filesystem::path root) : m_root(std::move(root)) {}

    void Png(const std::string& relative, const Image& img, bool withAlpha = true, bool dither = false);
    // Pretty files are indented for people; plain ones are one line (large tables).
    void Json(const std::string& relative, const nlohmann::ordered_json& value, bool pretty = true);
    void Wav(const std::string& relative, const std::vector<float>& samples, int sampleRate);
    // Records a failure that is not a file (a missing font, say).
    void Fail(const std::string& reason);

    bool Ok() const { return m_failures == 0; }
    const std::vector<std::string>& Written() const { return m_written; }

  private:
    std::filesystem::path Prepare(const std::string& relative);
    void Done(const std::string& relative, bool ok);

    std::filesystem::path m_root;
    std::vector<std::string> m_written;
    int m_failures = 0;
};

}  // namespace genassets
