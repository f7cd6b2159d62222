/*
 * Gets a screenshot onto disk and passes it to the platform's share sheet. The
 * ShareScreenshotWithText overloads request a capture from the engine, have KRScreenShotHelper
 * write one, or accept a path; Screenshot reads the finished frame and saves it under a
 * time-stamped name. These routes meet in DelayedShareImage, a coroutine that polls for the file
 * and then calls NativeShareImage. The file's existence is the only signal between capture and
 * sharing, so a leftover under the same name has to be removed before a new capture.
 */
#include "framework/share/KRNativeShare.h"

#include <ctime>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Capture.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"
#include "framework/share/KRScreenShotHelper.h"
#include "platform/share/ShareSheet.h"

namespace KR {
namespace {

// Pause between two looks for the file, which makes about 20 checks a second at most.
constexpr float kFileCheckSeconds = 0.05f;

// The error_code overload reports a filesystem error as false instead of throwing, so the waiting
// coroutines treat it as "not there yet".
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::filesystem::path DataPath() {
    return engine::Application::PersistentDataPath();
}

}  // namespace

void KRNativeShare::Initialize() {
    if (I)
        return;
    engine::GameObject::Create("KRNativeShare")->AddComponent<KRNativeShare>();
}

void KRNativeShare::Awake() {
    if (!I) {
        I = this;
        // The root object is marked rather than this one, since the component may sit deeper in a
        // hierarchy.
        engine::GameObject::DontDestroyOnLoad(GetTransform()->Root()->GetGameObject());
    } else if (I.Get() != this) {
        engine::GameObject::Destroy(GetGameObject());
    }
}

// Only the registered instance clears the reference. A duplicate that Awake destroys also comes
// through here and must leave the first one registered.
void KRNativeShare::OnDestroy() {
    if (I.Get() == this)
        I = nullptr;
}

void KRNativeShare::ShareScreenshotWithText(const std::string& text, const std::string& subject,
                                            const std::string& url) {
    // 1.
    const std::string path = KRScreenShotHelper::GetScreenShotPath();
    // The file name is fixed, so a picture from an earlier share would satisfy the file check at
    // once and be sent in place of the new one. The error_code keeps a failed removal from
    // throwing.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // 2.
    engine::Capture::RequestPNG(path);
    // 3.
    StartCoroutine(DelayedShareImage(path, text, subject, url));
}

void KRNativeShare::ShareScreenshotWithText(const std::string& text, const std::string& subject,
                                            const std::string& url, engine::ui::RectTransform* topLeft,
                                            engine::ui::RectTransform* topRight,
                                            engine::ui::RectTransform* bottomLeft,
                                            engine::ui::RectTransform* bottomRight) {
    // The helper writes its file before it returns, so after a successful capture the coroutine's
    // first check already finds it.
    StartCoroutine(DelayedShareImage(
        KRScreenShotHelper::TakeScreenshotStatic(topLeft, topRight, bottomLeft, bottomRight), text, subject,
        url));
}

void KRNativeShare::ShareScreenshotWithText(const std::string& screenShotPath, const std::string& text,
                                            const std::string& subject, const std::string& url) {
    StartCoroutine(DelayedShareImage(screenShotPath, text, subject, url));
}

// The strings are taken by value because the coroutine outlives the call that starts it;
// references to the caller's strings could dangle after the first suspension.
engine::Routine KRNativeShare::DelayedShareImage(std::string screenShotPath, std::string text,
                                                 std::string subject, std::string url) {
    // No time-out: a capture that never comes keeps this waiting.
    while (!FileExists(screenShotPath))
        co_await engine::WaitForSeconds(kFileCheckSeconds);
    NativeShareImage(screenShotPath, text, subject, url);
}

// Not a coroutine itself: it returns the routine of the full overload, with text, subject and
// address empty.
engine::Routine KRNativeShare::DelayedShareImage(std::string screenShotPath) {
    return DelayedShareImage(std::move(screenShotPath), "", "", "");
}

// Waits like DelayedShareImage, but fills the request here and leaves address, subject and chooser
// title at their defaults.
engine::Routine KRNativeShare::DelayedShare(std::string screenShotPath, std::string text) {
    while (!FileExists(screenShotPath))
        co_await engine::WaitForSeconds(kFileCheckSeconds);
    platform::ShareRequest request;
    request.text = text;
    request.filePath = screenShotPath;
    request.mimeType = "image/png";
    request.showChooser = true;
    platform::ShareSheet::Share(std::move(request));
}

// Sends the request without looking for the file; the coroutine has done that by now, and a direct
// caller has to see to it alone.
void KRNativeShare::NativeShareImage(const std::string& screenShotPath, const std::string& text,
                                     const std::string& subject, const std::string& url) {
    platform::ShareRequest request;
    request.text = text;
    request.filePath = screenShotPath;
    request.url = url;
    request.subject = subject;
    request.mimeType = "image/png";
    request.showChooser = true;
    request.chooserTitle = "Select sharing app";
    platform::ShareSheet::Share(std::move(request));
}

void KRNativeShare::Screenshot() {
    StartCoroutine(ScreenshotAtEndOfFrame());
}

engine::Routine KRNativeShare::ScreenshotAtEndOfFrame() {
    // The pixels are read only once the frame is complete, so the picture holds everything drawn
    // in it.
    co_await engine::EndOfFrame();
    const engine::Rect screen(0.0f, 0.0f, width(), height());
    std::shared_ptr<engine::Texture2D> texture = engine::Capture::ScreenRect(screen);
    if (!texture) {
        engine::Log::System(engine::LogLevel::Warning, "Screenshot refused: the screen has no size");
        co_return;
    }
    SaveScreenshot(*texture);
}

void KRNativeShare::SaveScreenshot(const engine::Texture2D& screenshot) {
    // The stamp has a resolution of one second, so two saves within the same second get the same
    // path.
    const std::string path = (DataPath() / (LocalTimeStamp() + "_screenshot.png")).string();
    const std::vector<uint8_t> rgba = screenshot.PixelsTopDown();
    // The final 4 is the number of channels and has to match the RGBA bytes passed in.
    if (!engine::ImageFile::WritePNG(path, rgba.data(), screenshot.Width(), screenshot.Height(), 4))
        engine::Log::System(engine::LogLevel::Error, fmt::format("Screenshot {} could not be written", path));
    StartCoroutine(DelayedShareImage(path));
}

void KRNativeShare::ClearSavedScreenShots() {
    // Looks at the directory's own entries only, not at subfolders. The extension is compared
    // exactly, so a file ending in ".PNG" stays. If the directory cannot be opened, the loop has
    // no entries and nothing is deleted.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(DataPath(), ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".png")
            std::filesystem::remove(entry.path(), ec);
    }
}

float KRNativeShare::width() const {
    return static_cast<float>(engine::Screen::Width());
}
float KRNativeShare::height() const {
    return static_cast<float>(engine::Screen::Height());
}

std::string KRNativeShare::LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, unlike localtime with its shared static one. The
    // formatted stamp takes 19 characters plus the terminator, which fits the 32 bytes below.
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%d-%m-%Y_%H:%M:%S", &local);
    return text;
}

}  // namespace KR
