#include "app/Scenes.h"

#include "app/showcase/Showcases.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GltfTemplate.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UIDump.h"
#include "game/GameKinds.h"
#include "game/level/LoadLevel.h"

namespace app {

// The C++ showcases, then every Scenes/NAME.scene.json of the asset roots. A scene file wins over a
// builder of the same name, so a designer's file replaces a coded scene without a rebuild.
void RegisterAllScenes() {
    Potwise::RegisterGameKinds();
    engine::RenderAssets::RegisterLoaders();
    engine::SceneFile::RegisterWithResources();
    engine::GltfTemplate::RegisterWithResources();
    engine::ui::UIDump::Install();
    RegisterShowcases();
    engine::SceneFile::RegisterScenes();
}

// Until the start-up sequence exists, a plain start opens the level loader, which picks the stored
// level and opens the play scene.
std::string FirstSceneName() {
    return Potwise::LoadLevel::LOAD_SCENE_FORMAT;
}

}  // namespace app
