#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/Rect.h"

namespace engine {
class Texture2D;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace KR {

// Captures the screen, or the area marked by four layout rectangles, to PNG files in the persistent
// data directory.
class KRScreenShotHelper : public engine::Component {
  public:
    // Corners of the area to capture (scene data); the bottom-right one is read but not used.
    engine::Ref<engine::ui::RectTransform> m_topLeft;
    engine::Ref<engine::ui::RectTransform> m_topRight;
    engine::Ref<engine::ui::RectTransform> m_bottomRight;
    engine::Ref<engine::ui::RectTransform> m_bottomLeft;
    // A capture by TakeScreenshot2 is running.
    bool m_isProcessing = true;
    // The file last written by TakeScreenshot2.
    std::string m_screenShotPath;

    // The persistent data path + "/screenshot.png".
    static std::string GetScreenShotPath();
    // Replaces "screenshot.png" with a capture of the corners' area (the whole screen unless all four
    // are given) and returns its path.
    static std::string TakeScreenshotStatic(engine::ui::RectTransform* topLeft,
                                            engine::ui::RectTransform* topRight,
                                            engine::ui::RectTransform* bottomLeft,
                                            engine::ui::RectTransform* bottomRight);

    // The own corners' area as PNG bytes (empty when nothing could be captured).
    std::vector<uint8_t> TakeScreenshot();
    // The own corners' area written to GetScreenShotPath(); returns that path.
    std::string TakeScreenshotAndSave();
    // At the end of the frame: the own corners' area, a black flash of the fade overlay, and the
    // file "sceenshot.png" (spelled so).
    engine::Routine TakeScreenshot2();

    // The screen rectangle of four corners: x of the top-left, y of the bottom-left, widths and
    // heights from the top-left's distances to the top-right and the bottom-left.
    static engine::Rect CaptureArea(const engine::ui::RectTransform& topLeft,
                                    const engine::ui::RectTransform& topRight,
                                    const engine::ui::RectTransform& bottomLeft);
    // Pixels of a screen rectangle (floored sizes) in an RGB texture; none when the area is empty or
    // there is no rendered frame.
    static std::shared_ptr<engine::Texture2D> ReadArea(const engine::Rect& area);
    static std::vector<uint8_t> EncodeRGB(const engine::Texture2D& texture);

    // The fade overlay's flash after TakeScreenshot2 reads the screen: called with opacity 1,
    // direction -1 and speed factor 0.15. The start-up services install the fade overlay here.
    using FadeFlash = std::function<void(float opacity, int direction, float speedFactor)>;
    static void SetFadeFlash(FadeFlash flash);

  private:
    std::optional<engine::Rect> OwnArea() const;
};

}  // namespace KR
