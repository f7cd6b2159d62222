// Feeds arbitrary text to the glTF template loader: it must refuse or build, never crash or read
// out of bounds. Valid templates are also cloned, which walks every reference. The template's folder
// is real and holds a buffer file and a sub-folder, so addresses of every kind meet real files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GltfTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        engine::Log::SetEchoToStderr(false);
        const auto dir =
            std::filesystem::temp_directory_path() / ("potwise-fuzz-gltf-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "sub");
        std::ofstream(dir / "tri.bin", std::ios::binary) << std::string(68, '\0');
        std::ofstream(dir / "sub" / "tri.bin", std::ios::binary) << std::string(68, '\1');
        return dir;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto prefab =
        engine::GltfTemplate::LoadFromMemory(text, folder, error, engine::GltfTemplate::Options{true});
    if (prefab) {
        engine::GameObject::Instantiate(prefab->Root());
        engine::Engine::Reset(0);
    }
    return 0;
}
