/*
 * Runs the component registration of rendering, physics, audio and UI once per process, and adds a
 * loader that takes a Mesh out of a glTF file. The loader builds the complete object tree through
 * GltfTemplate and returns the one mesh it finds there.
 */
#include "engine/scene/EngineKinds.h"

#include "engine/audio/AudioKinds.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsKinds.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderKinds.h"
#include "engine/scene/GltfTemplate.h"
#include "engine/ui/UIKinds.h"

namespace engine {
namespace {

// "Models/Pot" is the first mesh of Models/Pot.gltf (hierarchy order); "Levels/Level1#Base" the mesh
// of its node "Base".
std::shared_ptr<Mesh> LoadModelMesh(const std::string& path) {
    // Without a "#", find gives npos and substr(0, npos) keeps the whole path.
    const size_t hash = path.find('#');
    const std::string file = path.substr(0, hash);
    const std::string node = hash == std::string::npos ? std::string() : path.substr(hash + 1);
    auto found = AssetPaths::Find(file + ".gltf");
    if (!found)
        return nullptr;
    std::string error;
    // Components of unregistered kinds are kept, so they cannot stop a mesh from loading.
    auto model = GltfTemplate::Load(*found, error, GltfTemplate::Options{true});
    if (!model) {
        Log::System(LogLevel::Error, "Model " + file + " refused: " + error);
        return nullptr;
    }
    for (MeshFilter* filter : model->Root()->GetComponentsInChildren<MeshFilter>(true)) {
        if (filter->m_mesh && (node.empty() || filter->GetGameObject()->Name() == node))
            return filter->m_mesh;
    }
    return nullptr;
}

}  // namespace

void RegisterEngineKinds() {
    static bool done = false;
    if (done)
        return;
    // Set before the calls below, so a nested call returns at once.
    done = true;
    RegisterRenderKinds();
    RegisterPhysicsKinds();
    RegisterAudioKinds();
    ui::RegisterUIKinds();
    Resources::RegisterLoader<Mesh>(&LoadModelMesh);
}

}  // namespace engine
