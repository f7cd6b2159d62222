/*
 * Turns a rectangle of the screen into PNG bytes or a PNG file. Captures share the same stages:
 * CaptureArea derives a rectangle from the corners, ReadArea copies its pixels into a texture,
 * EncodeRGB drops the alpha and encodes, and WritePNG stores the result. TakeScreenshotStatic gets
 * its corners from the caller and falls back to the whole screen, while the member captures use
 * the component's corners and refuse when a needed one is unset. A refusal travels on as a null
 * texture, ending in no bytes or no write.
 */
#include "framework/share/KRScreenShotHelper.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/Transform.h"
#include "engine/render/Capture.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace KR {
namespace {

// One hook shared by all instances, empty until installed. As a function-local static it is built
// on first use, so start-up code can set it regardless of static initialization order.
KRScreenShotHelper::FadeFlash& Flash() {
    static KRScreenShotHelper::FadeFlash flash;
    return flash;
}

// A layout rectangle's world position as a screen point, with no camera: its x and y.
engine::Vec2 ScreenPoint(const engine::ui::RectTransform& corner) {
    const engine::Vec3 p = corner.GetTransform()->Position();
    return {p.x, p.y};
}

engine::Rect WholeScreen() {
    return {0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
            static_cast<float>(engine::Screen::Height())};
}

// Empty input means there is no encoded picture. Stopping here avoids creating a zero-length file,
// which a caller waiting for the file to exist would take for a finished one.
bool WritePNG(const std::string& path, const std::vector<uint8_t>& png) {
    if (png.empty())
        return false;
    return engine::ImageFile::WriteFile(path, png);
}

}  // namespace

std::string KRScreenShotHelper::GetScreenShotPath() {
    return (engine::Application::PersistentDataPath() / "screenshot.png").string();
}

// Corners at (100, 500), (400, 500) and (100, 250) give x 100, y 250, width 300 and height 250.
// The origin is the bottom-left corner because y grows upwards.
engine::Rect KRScreenShotHelper::CaptureArea(const engine::ui::RectTransform& topLeft,
                                             const engine::ui::RectTransform& topRight,
                                             const engine::ui::RectTransform& bottomLeft) {
    const engine::Vec2 tl = ScreenPoint(topLeft), tr = ScreenPoint(topRight), bl = ScreenPoint(bottomLeft);
    return {tl.x, bl.y, std::fabs(tl.x - tr.x), std::fabs(tl.y - bl.y)};
}

std::shared_ptr<engine::Texture2D> KRScreenShotHelper::ReadArea(const engine::Rect& area) {
    // Flooring comes before the check, so an area of 300.7 x 0.9 becomes 300 x 0 and is refused.
    const int w = static_cast<int>(std::floor(area.width)), h = static_cast<int>(std::floor(area.height));
    // An empty area or a run without frames has nothing to read: refused rather than an empty picture.
    if (w <= 0 || h <= 0) {
        engine::Log::System(
            engine::LogLevel::Warning,
            fmt::format("Screenshot refused: the area {} x {} is empty", area.width, area.height));
        return nullptr;
    }
    if (!engine::GraphicsDevice::IsReady()) {
        engine::Log::System(engine::LogLevel::Warning, "Screenshot refused: this run renders no frames");
        return nullptr;
    }
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    // The floored size is passed on, so that the rectangle covers exactly as many pixels as the
    // texture has.
    engine::Capture::ScreenRectToTexture({area.x, area.y, static_cast<float>(w), static_cast<float>(h)},
                                         *texture);
    return texture;
}

std::vector<uint8_t> KRScreenShotHelper::EncodeRGB(const engine::Texture2D& texture) {
    const std::vector<uint8_t> rgba = texture.PixelsTopDown();
    // Four bytes per pixel become three: a picture of two pixels shrinks from 8 bytes to 6,
    // keeping bytes 0-2 and 4-6. The read index moves by 4 and the write index by 3.
    std::vector<uint8_t> rgb(rgba.size() / 4 * 3);
    for (size_t i = 0, j = 0; i + 3 < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return engine::ImageFile::EncodePNG(rgb.data(), texture.Width(), texture.Height(), 3);
}

std::string KRScreenShotHelper::TakeScreenshotStatic(engine::ui::RectTransform* topLeft,
                                                     engine::ui::RectTransform* topRight,
                                                     engine::ui::RectTransform* bottomLeft,
                                                     engine::ui::RectTransform* bottomRight) {
    const std::string path = GetScreenShotPath();
    std::error_code ec;
    // Removed up front, so that after a refused capture the returned path does not lead to an
    // older picture.
    std::filesystem::remove(path, ec);
    const bool allFour = topLeft && topRight && bottomLeft && bottomRight;
    const engine::Rect area = allFour ? CaptureArea(*topLeft, *topRight, *bottomLeft) : WholeScreen();
    if (auto texture = ReadArea(area))
        WritePNG(path, EncodeRGB(*texture));
    return path;
}

// Reads the corners afresh on each call, so layout changes count. The bottom-right corner may stay
// unset.
std::optional<engine::Rect> KRScreenShotHelper::OwnArea() const {
    if (!m_topLeft || !m_topRight || !m_bottomLeft) {
        engine::Log::System(engine::LogLevel::Warning, "Screenshot refused: the capture corners are not set");
        return std::nullopt;
    }
    return CaptureArea(*m_topLeft, *m_topRight, *m_bottomLeft);
}

std::vector<uint8_t> KRScreenShotHelper::TakeScreenshot() {
    m_isProcessing = true;
    auto area = OwnArea();
    auto texture = area ? ReadArea(*area) : nullptr;
    return texture ? EncodeRGB(*texture) : std::vector<uint8_t>{};
}

// The path is returned whether or not a capture was made; a refused one leaves a file already
// there untouched.
std::string KRScreenShotHelper::TakeScreenshotAndSave() {
    const std::string path = GetScreenShotPath();
    auto area = OwnArea();
    if (auto texture = area ? ReadArea(*area) : nullptr)
        WritePNG(path, EncodeRGB(*texture));
    return path;
}

// The order matters: the area is fixed before the wait, the pixels are read when the frame is
// complete, and the flash starts only after the read, so its black is not in the picture. An
// installed flash runs even when the capture was refused, whereas the stored path changes only if
// a texture was read.
engine::Routine KRScreenShotHelper::TakeScreenshot2() {
    // 1. The area, from the corners as they stand now.
    m_isProcessing = true;
    const std::optional<engine::Rect> area = OwnArea();
    // 2.
    co_await engine::EndOfFrame();
    // 3.
    std::shared_ptr<engine::Texture2D> texture = area ? ReadArea(*area) : nullptr;
    // 4. Black at once, clearing over about 3.3 seconds.
    if (Flash())
        Flash()(1.0f, -1, 0.15f);
    // 5.
    if (texture) {
        m_screenShotPath = (engine::Application::PersistentDataPath() / "sceenshot.png").string();
        WritePNG(m_screenShotPath, EncodeRGB(*texture));
        engine::Log::Info(m_screenShotPath);
    }
    // Reached after a refused capture as well, so the flag drops either way.
    m_isProcessing = false;
}

// Replaces the previous hook. An empty function switches the flash off, since TakeScreenshot2
// tests it before calling.
void KRScreenShotHelper::SetFadeFlash(FadeFlash flash) {
    Flash() = std::move(flash);
}

}  // namespace KR
