#pragma once

namespace KR {

// The framework's click sound in one call.
class KRSoundManager {
  public:
    static void Click();
};

}  // namespace KR
