#include "app/Scenes.h"

#include "app/showcase/Showcases.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UIDump.h"
#include "game/GameKinds.h"

namespace app {

// The C++ showcases, then every Scenes/NAME.scene.json of the asset roots. A scene file wins over a
// builder of the same name, so a designer's file replaces a coded scene without a rebuild.
void RegisterAllScenes() {
    Potwise::RegisterGameKinds();
    engine::RenderAssets::RegisterLoaders();
    engine::SceneFile::RegisterWithResources();
    engine::ui::UIDump::Install();
    RegisterShowcases();
    engine::SceneFile::RegisterScenes();
}

// Until the game's own start-up scene exists, a plain start opens the newest showcase.
std::string FirstSceneName() {
    return "LevelViewer";
}

}  // namespace app
