#pragma once

#include <string>

namespace app {

// Registers every scene the executable can open: the game's, the framework's and the showcases.
void RegisterAllScenes();
// The scene a plain start opens.
std::string FirstSceneName();

}  // namespace app
