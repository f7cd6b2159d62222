/*
 * Turns the rendered frame into PNG files, or parts of it into textures. A PNG request waits in a
 * queue until ProcessRequests writes it from the current frame, or until the end-of-frame hook
 * fails it because the device is not ready. Both paths empty the queue first and then call each
 * request's callback. The screen-rectangle functions skip the queue and read at once.
 */
#include "engine/render/Capture.h"

#include <cmath>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

struct Request {
    std::filesystem::path path;
    Capture::Done done;
};

// The run's requests: a reset drops those not written yet.
struct CaptureState {
    std::vector<Request> pending;
};

// The end-of-frame hook is installed once for the program.
struct CaptureHook {
    bool installed = false;
};

// The queue lives in a run slot but the hook flag in a process slot, so a new run starts with no
// requests and still does not add a second hook.
CaptureState& State() {
    return Runtime::Run<CaptureState>(Runtime::RunSlot::Capture);
}

// Packs RGBA into RGB by skipping every fourth byte: 8 bytes in give 6 out. A trailing group of
// fewer than four bytes is ignored.
std::vector<uint8_t> DropAlpha(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> rgb(rgba.size() / 4 * 3);
    for (size_t i = 0, j = 0; i + 3 < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return rgb;
}

}  // namespace

void Capture::RequestPNG(const std::filesystem::path& path, Done done) {
    State().pending.push_back({path, std::move(done)});
    CaptureHook& hook = Runtime::Process<CaptureHook>(Runtime::ProcessSlot::Capture);
    if (!hook.installed) {
        hook.installed = true;
        Engine::AddHook(FramePhase::EndFrame, [] { FailPendingWithoutGraphics(); });
    }
}

int Capture::PendingRequests() {
    return static_cast<int>(State().pending.size());
}

std::vector<uint8_t> Capture::FramePNG() {
    if (!GraphicsDevice::IsReady())
        return {};
    const int w = GraphicsDevice::Width(), h = GraphicsDevice::Height();
    // This ReadPixels returns the top row first, the order in which PNG stores rows.
    return ImageFile::EncodePNG(DropAlpha(GraphicsDevice::ReadPixels()).data(), w, h, 3);
}

bool Capture::WriteFramePNG(const std::filesystem::path& path) {
    std::vector<uint8_t> png = FramePNG();
    if (png.empty()) {
        Log::System(LogLevel::Error, fmt::format("Screenshot {} failed: no rendered frame", path.string()));
        return false;
    }
    std::error_code ec;
    // A bare file name has no parent to create. An error left in ec is not reported here; the
    // result comes from WriteFile.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    return ImageFile::WriteFile(path, png);
}

void Capture::ProcessRequests() {
    // Requests made by the callbacks wait for the next frame.
    std::vector<Request> now = std::exchange(State().pending, {});
    for (Request& r : now) {
        const bool ok = WriteFramePNG(r.path);
        if (r.done)
            r.done(ok, r.path);
    }
}

void Capture::FailPendingWithoutGraphics() {
    // With a ready device the requests stay queued for ProcessRequests.
    if (GraphicsDevice::IsReady())
        return;
    std::vector<Request> now = std::exchange(State().pending, {});
    for (Request& r : now) {
        Log::System(LogLevel::Error,
                    fmt::format("Screenshot {} failed: this run renders no frames", r.path.string()));
        if (r.done)
            r.done(false, r.path);
    }
}

bool Capture::ScreenRectToTexture(const Rect& pixels, Texture2D& texture) {
    const RenderTexture* previous = RenderTarget::Active();
    // A null target selects the frame itself, so the read does not come from a render texture that
    // happens to be active.
    RenderTarget::SetActive(nullptr);
    // Floor, unlike a bare cast, also rounds negatives down: -0.5 becomes -1, not 0.
    const bool ok = texture.ReadPixels(
        static_cast<int>(std::floor(pixels.x)), static_cast<int>(std::floor(pixels.y)),
        static_cast<int>(std::floor(pixels.width)), static_cast<int>(std::floor(pixels.height)));
    RenderTarget::SetActive(const_cast<RenderTexture*>(previous));
    if (ok)
        texture.Apply();
    return ok;
}

std::shared_ptr<Texture2D> Capture::ScreenRect(const Rect& pixels) {
    // The size ignores the sign, so a width of -10.7 gives 10 pixels; anything under one pixel
    // gives no texture.
    const int w = static_cast<int>(std::floor(std::fabs(pixels.width)));
    const int h = static_cast<int>(std::floor(std::fabs(pixels.height)));
    if (w <= 0 || h <= 0)
        return nullptr;
    auto texture = std::make_shared<Texture2D>(w, h);
    ScreenRectToTexture(Rect(pixels.XMin(), pixels.YMin(), static_cast<float>(w), static_cast<float>(h)),
                        *texture);
    return texture;
}

}  // namespace engine
