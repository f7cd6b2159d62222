/*
 * Writes assets below a root folder and keeps the tally. Each writer gets its path from Prepare,
 * then reports to Done, which lists the file or counts a failure; a failure does not stop the run.
 */
#include "tools/genassets/Output.h"

#include <fstream>

#include <fmt/core.h>

#include "tools/genassets/Wav.h"

namespace genassets {

std::filesystem::path Output::Prepare(const std::string& relative) {
    std::filesystem::path file = m_root / relative;
    // A folder that cannot be made is not reported here; opening the file then fails and Done
    // records it.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return file;
}

void Output::Done(const std::string& relative, bool ok) {
    if (ok) {
        m_written.push_back(relative);
    } else {
        Fail(fmt::format("cannot write {}", (m_root / relative).string()));
    }
}

void Output::Png(const std::string& relative, const Image& img, bool withAlpha, bool dither) {
    Done(relative, img.WritePng(Prepare(relative), withAlpha, dither));
}

void Output::Json(const std::string& relative, const nlohmann::ordered_json& value, bool pretty) {
    std::ofstream f(Prepare(relative), std::ios::trunc);
    f << (pretty ? value.dump(2) : value.dump()) << '\n';
    Done(relative, bool(f));
}

void Output::Wav(const std::string& relative, const std::vector<float>& samples, int sampleRate) {
    Done(relative, WriteWav(Prepare(relative), samples, sampleRate));
}

void Output::Fail(const std::string& reason) {
    fmt::print(stderr, "potwise-genassets: {}\n", reason);
    // Any count above zero makes Ok false for good.
    ++m_failures;
}

}  // namespace genassets
