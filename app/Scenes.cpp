#include "app/Scenes.h"

#include "app/PlayPlaceholder.h"
#include "app/showcase/Showcases.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GltfTemplate.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UIDump.h"
#include "game/GameKinds.h"
#include "platform/ads/AdNetwork.h"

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
    RegisterPlayPlaceholderIfMissing();
    platform::ads::NetworkSettings::Declare();
}

// A plain start runs the boot: the first scene, the loading scene with the logo, the play scene.
std::string FirstSceneName() {
    return "FirstScene";
}

}  // namespace app
