/*
 * Samples one screen pixel at the end of each frame until its red channel is full, then calls the
 * registered listeners once.
 */
#include "framework/services/SplashGoneDetector.h"

#include "engine/input/Input.h"
#include "engine/render/Capture.h"
#include "engine/render/Texture.h"

namespace KR {

void SplashGoneDetector::Start() {
    tex = std::make_shared<engine::Texture2D>(1, 1);
    StartCoroutine(ReadPixelsFromScreen());
}

engine::Routine SplashGoneDetector::ReadPixelsFromScreen() {
    while (true) {
        co_await engine::EndOfFrame();
        const float x = static_cast<float>(engine::Screen::Width() / 2);
        engine::Capture::ScreenRectToTexture(engine::Rect(x, 0.0f, 1.0f, 1.0f), *tex);
        if (tex->GetPixel(0, 0).r == 255)
            break;
    }
    // Iterating over a copy lets a listener add or remove entries without invalidating the loop.
    auto listeners = onSplashScreenHidden;
    for (auto& listener : listeners) {
        if (listener)
            listener();
    }
}

}  // namespace KR
