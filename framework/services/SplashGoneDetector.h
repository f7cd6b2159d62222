#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

namespace engine {
class Texture2D;
}

namespace KR {

// Notices when the platform's start-up splash has left the screen: the bottom row's middle pixel
// turns fully red.
class SplashGoneDetector : public engine::Component {
  public:
    using SplashScreenHidden = std::function<void()>;

    std::vector<SplashScreenHidden> onSplashScreenHidden;
    bool splashScreenHidden = false;
    std::shared_ptr<engine::Texture2D> tex;

    void Start() override;

    static void Fields(engine::FieldList<SplashGoneDetector>& f) {
        f.Add("splashScreenHidden", &SplashGoneDetector::splashScreenHidden);
    }

  private:
    engine::Routine ReadPixelsFromScreen();
};

}  // namespace KR
