#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/render/Rect.h"

namespace engine {

class Texture2D;

// Screenshots. A PNG request is carried out at the end of the next rendered frame (after the
// overlay); the file is written whole under a temporary name and then renamed, so whoever waits for
// it never reads half a picture. Without graphics no frame is rendered: the request fails at the
// end of the frame, logged.
class Capture {
  public:
    // done(ok, path) is called once the file is written (or has failed).
    using Done = std::function<void(bool ok, const std::filesystem::path& path)>;
    static void RequestPNG(const std::filesystem::path& path, Done done = nullptr);
    static int PendingRequests();

    // The screen rectangle (pixels from the bottom-left) read into a texture at (0, 0); the
    // texture keeps its size. Reads the frame as drawn so far.
    static bool ScreenRectToTexture(const Rect& pixels, Texture2D& texture);
    // A new texture of the rectangle's size (floored) holding that part of the screen.
    static std::shared_ptr<Texture2D> ScreenRect(const Rect& pixels);
    // The whole frame as PNG bytes (RGB) and as a file.
    static std::vector<uint8_t> FramePNG();
    static bool WriteFramePNG(const std::filesystem::path& path);

    // The capture pass (and the end of a frame without graphics).
    static void ProcessRequests();
    static void FailPendingWithoutGraphics();
};

}  // namespace engine
