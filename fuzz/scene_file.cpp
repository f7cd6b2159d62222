// Arbitrary text as a scene file and as a prefab file, read with every kind of the game registered:
// each must be refused with a reason or built, never crash; built prefabs are cloned too, which
// walks every reference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/scene/SceneFile.h"
#include "game/GameKinds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetEchoToStderr(false);
        Potwise::RegisterGameKinds();
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool lenient : {false, true}) {
        std::string error;
        const engine::SceneFile::Options options{lenient};
        std::unique_ptr<engine::GameObject> scene =
            engine::SceneFile::SceneFromText(text, "fuzz.scene.json", error, options);
        if (!scene && error.empty())
            std::abort();  // a refusal says why
        scene.reset();
        error.clear();
        std::shared_ptr<engine::Prefab> prefab =
            engine::SceneFile::PrefabFromText(text, "fuzz.prefab.json", error, options);
        if (!prefab && error.empty())
            std::abort();
        if (prefab)
            engine::GameObject::Instantiate(prefab->Root());
        engine::Engine::Reset(0);
    }
    return 0;
}
