#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// What a game hands to the phone's share sheet.
struct ShareRequest {
    std::string text;
    std::string filePath;
    std::string url;
    std::string subject;
    std::string mimeType;
    bool showChooser = true;
    std::string chooserTitle;
    // Filled in by the sheet: where the picture was copied (empty when it could not be), and whether
    // the desktop viewer was started on it.
    std::string sharedCopy;
    bool viewerStarted = false;
};

// The desktop stand-in for the share sheet: the picture is copied into the data directory's
// "shared/" folder (a name already there gets a number, so earlier shares stay), the request is
// recorded (in memory and as one JSON line in shared/share_log.jsonl) and, when a display is there,
// the copy is opened with the desktop's default viewer (xdg-open, started directly, no shell).
class ShareSheet {
  public:
    static void Share(ShareRequest request);
    static const std::vector<ShareRequest>& Requests();
    static void ClearRequests();

    // The viewer opens only with a display (DISPLAY or WAYLAND_DISPLAY); tests and bots can turn
    // it off altogether.
    static void SetViewerAllowed(bool allowed);
    static std::filesystem::path SharedFolder();
};

}  // namespace platform
