#include "app/Scenes.h"

#include "app/showcase/Showcases.h"

namespace app {

void RegisterAllScenes() {
    RegisterShowcases();
}

// Until the game's own start-up scene exists, a plain start opens the newest showcase.
std::string FirstSceneName() {
    return "LevelViewer";
}

}  // namespace app
