#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
class Texture2D;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace KR {

// Captures the screen to a PNG in the persistent data directory, waits for the file and hands it to
// the share sheet with a text, a subject and an address. One per run: the first one created survives
// scene changes, later ones remove themselves.
class KRNativeShare : public engine::Component {
  public:
    inline static engine::Ref<KRNativeShare> I;
    static constexpr const char* ScreenshotName = "screenshot.png";

    // Makes the object "KRNativeShare" with this component when there is none.
    static void Initialize();

    void Awake() override;
    void OnDestroy() override;

    // Captures the next frame to "screenshot.png" and shares it.
    void ShareScreenshotWithText(const std::string& text, const std::string& subject, const std::string& url);
    // Captures the area of four layout rectangles (the whole screen unless all four are given).
    void ShareScreenshotWithText(const std::string& text, const std::string& subject, const std::string& url,
                                 engine::ui::RectTransform* topLeft, engine::ui::RectTransform* topRight,
                                 engine::ui::RectTransform* bottomLeft,
                                 engine::ui::RectTransform* bottomRight);
    // Shares a picture that is already written (or about to be).
    void ShareScreenshotWithText(const std::string& screenShotPath, const std::string& text,
                                 const std::string& subject, const std::string& url);

    // At the end of the frame: the whole screen into a texture, then SaveScreenshot.
    void Screenshot();
    // Writes the texture to a file named by the local date and time and shares it.
    void SaveScreenshot(const engine::Texture2D& screenshot);
    // Deletes every "*.png" of the persistent data directory.
    void ClearSavedScreenShots();
    void NativeShareImage(const std::string& screenShotPath, const std::string& text,
                          const std::string& subject, const std::string& url);

    engine::Routine DelayedShare(std::string screenShotPath, std::string text);
    engine::Routine DelayedShareImage(std::string screenShotPath);
    engine::Routine DelayedShareImage(std::string screenShotPath, std::string text, std::string subject,
                                      std::string url);

    // The screen's size in pixels.
    float width() const;
    float height() const;

    // "dd-MM-yyyy_HH:mm:ss" of the current local time.
    static std::string LocalTimeStamp();

  private:
    engine::Routine ScreenshotAtEndOfFrame();
};

}  // namespace KR
