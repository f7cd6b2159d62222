#include "platform/share/ShareSheet.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace platform {
namespace {

struct SheetState {
    std::vector<ShareRequest> requests;
    bool viewerAllowed = true;
};

SheetState& State() {
    static SheetState state;
    return state;
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// A free name in the folder for this file name: "shot.png", then "shot-2.png", "shot-3.png", ...
std::filesystem::path FreeName(const std::filesystem::path& folder, const std::filesystem::path& fileName) {
    std::filesystem::path candidate = folder / fileName;
    for (int n = 2; std::filesystem::exists(candidate); ++n) {
        candidate =
            folder / fmt::format("{}-{}{}", fileName.stem().string(), n, fileName.extension().string());
    }
    return candidate;
}

std::string CopyIntoShared(const std::string& source) {
    std::error_code ec;
    const std::filesystem::path from(source);
    if (source.empty() || !std::filesystem::is_regular_file(from, ec)) {
        engine::Log::System(engine::LogLevel::Warning, fmt::format("Share: no picture at '{}'", source));
        return "";
    }
    const std::filesystem::path folder = ShareSheet::SharedFolder();
    std::filesystem::create_directories(folder, ec);
    // Only the file's own name is kept: the copy always lands inside the shared folder.
    std::filesystem::path name = from.filename();
    if (name.empty() || name == "." || name == "..")
        name = "shared.png";
    const std::filesystem::path to = FreeName(folder, name);
    std::filesystem::copy_file(from, to, ec);
    if (ec) {
        engine::Log::System(engine::LogLevel::Error, fmt::format("Share: cannot copy {} to {}: {}", source,
                                                                 to.string(), ec.message()));
        return "";
    }
    return to.string();
}

void AppendToLog(const ShareRequest& r) {
    nlohmann::ordered_json line = {
        {"text", r.text},          {"file", r.filePath},  {"url", r.url},
        {"subject", r.subject},    {"mime", r.mimeType},  {"chooser", r.showChooser},
        {"title", r.chooserTitle}, {"copy", r.sharedCopy}};
    std::error_code ec;
    std::filesystem::create_directories(ShareSheet::SharedFolder(), ec);
    std::ofstream out(ShareSheet::SharedFolder() / "share_log.jsonl", std::ios::app);
    // Invalid UTF-8 in a caller's text is replaced rather than refused.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

// Starts the desktop's viewer on the file and does not wait for it: the grandchild runs xdg-open with
// the path as its only argument (no shell is involved), the child exits at once and is reaped here.
bool StartViewer(const std::string& path) {
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (fork() == 0) {
            setsid();
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(path.c_str()), nullptr};
            execvp("xdg-open", argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::filesystem::path ShareSheet::SharedFolder() {
    return engine::Application::PersistentDataPath() / "shared";
}

void ShareSheet::Share(ShareRequest request) {
    request.sharedCopy = CopyIntoShared(request.filePath);
    if (!request.sharedCopy.empty() && State().viewerAllowed && HasDisplay())
        request.viewerStarted = StartViewer(request.sharedCopy);
    AppendToLog(request);
    engine::Log::System(engine::LogLevel::Info,
                        fmt::format("Share sheet: '{}' with {}", request.text,
                                    request.sharedCopy.empty() ? "no picture" : request.sharedCopy));
    State().requests.push_back(std::move(request));
}

const std::vector<ShareRequest>& ShareSheet::Requests() {
    return State().requests;
}
void ShareSheet::ClearRequests() {
    State().requests.clear();
}
void ShareSheet::SetViewerAllowed(bool allowed) {
    State().viewerAllowed = allowed;
}

}  // namespace platform
