// potwise-scenecheck DIR: loads every scene and prefab file under DIR strictly and prints one line per
// refused file.
#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GltfTemplate.h"
#include "engine/scene/SceneFile.h"
#include "game/GameKinds.h"

namespace {

// The last extension alone can't tell the two kinds apart, since for Pot.prefab.json it is just
// .json. The length test must come first: for a shorter name the subtraction would wrap round to a
// huge position and compare would throw.
bool IsPrefab(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const std::string suffix = ".prefab.json";
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Checks scene and prefab files: every object, component, field and reference."};
    std::string dir;
    cli.add_option("DIR", dir, "An asset folder (its Scenes/ and Prefabs/ are checked)")
        ->required()
        ->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc, argv);
    engine::Log::SetEchoToStderr(false);

    // The folder is searched first, so its prefabs and assets are the ones its files name.
    engine::AssetPaths::AddRootFront(dir);
    // All registrations are made before the first file is read, because the loop below loads files
    // that refer to these kinds and assets.
    Potwise::RegisterGameKinds();
    engine::RenderAssets::RegisterLoaders();
    engine::SceneFile::RegisterWithResources();
    engine::GltfTemplate::RegisterWithResources();

    const auto files = engine::SceneFile::FilesUnder(dir);
    int problems = 0;
    for (const auto& file : files) {
        std::string error;
        // The loaded result is only tested for null and then dropped; what a refused file leaves
        // behind is the text in error.
        const bool ok = IsPrefab(file) ? engine::SceneFile::LoadPrefab(file, error) != nullptr
                                       : engine::SceneFile::ReadScene(file, error) != nullptr;
        if (!ok) {
            std::printf("%s\n", error.c_str());
            // Each file adds at most one, so this counts refused files. A folder with no files
            // gives 0 and exit code 0.
            ++problems;
        }
    }
    std::printf("%zu scene and prefab files checked, %d problems\n", files.size(), problems);
    return problems == 0 ? 0 : 1;
}
