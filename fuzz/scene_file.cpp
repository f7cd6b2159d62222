// Feeds arbitrary text to the scene and prefab file readers, with every kind of the game registered:
// each must refuse with a reason or build, never crash. What builds is cloned (prefabs) or opened
// (scenes) and stepped once, which wakes every component the text made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/EngineKinds.h"
#include "engine/scene/SceneFile.h"
#include "game/GameKinds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::Log::SetEchoToStderr(false);
        engine::RegisterEngineKinds();
        Potwise::RegisterGameKinds();
        return true;
    }();
    (void)ready;
    static std::string text;
    text.assign(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto prefab = engine::SceneFile::PrefabFromText(text, "fuzz", error))
        engine::GameObject::Instantiate(prefab->Root());
    else if (error.empty())
        std::abort();  // a refusal says why
    static bool registered = [] {
        engine::SceneManager::RegisterReader(
            "Fuzz", [](std::string& e) { return engine::SceneFile::SceneFromText(text, "fuzz", e); });
        return true;
    }();
    (void)registered;
    engine::SceneManager::LoadSceneNow("Fuzz");
    engine::Engine::Step(1.0 / 60.0);
    engine::Engine::Reset(0);
    return 0;
}
