// Feeds arbitrary text to the glTF template loader: it must refuse or build, never crash or read
// out of bounds. Valid templates are also cloned, which walks every reference.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/scene/GltfTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    // No base folder: external buffers and images cannot be reached, only data: addresses.
    auto prefab = engine::GltfTemplate::LoadFromMemory(text, "/nonexistent-fuzz-base", error,
                                                       engine::GltfTemplate::Options{true});
    if (prefab) {
        engine::GameObject::Instantiate(prefab->Root());
        engine::Engine::Reset(0);
    }
    return 0;
}
