/*
 * Runs a bake from recipe files to written templates. Bake settles which recipes to use, then runs
 * BakeOne on worker threads, a batch at a time. Each worker hands back an Outcome instead of
 * printing, so the calling thread alone counts failures and writes the progress lines. Shared
 * materials follow once the last batch is done.
 */
#include "tools/bake/Baker.h"

#include <algorithm>
#include <cstdio>
#include <future>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "tools/bake/GltfWriter.h"
#include "tools/bake/LevelBuilder.h"
#include "tools/bake/Preview.h"
#include "tools/bake/Recipe.h"
#include "tools/bake/SharedMaterials.h"

namespace bake {

namespace {

struct Outcome {
    bool ok = false;
    std::string line;
};

// The first step to fail ends this template, but files written before it stay: a failed preview
// leaves the glTF in place. A refused recipe has no name to report, hence the file stem.
Outcome BakeOne(const std::filesystem::path& file, const BakeOptions& options) {
    const std::optional<Recipe> recipe = LoadRecipe(file);
    if (!recipe)
        return {false, fmt::format("{}: recipe refused", file.stem().string())};
    const Template t = BuildTemplate(*recipe);
    if (!WriteGltf(t, options.out))
        return {false, fmt::format("{}: not written", recipe->name)};
    if (options.preview && !WritePreview(t, options.out / (recipe->name + "_preview.png")))
        return {false, fmt::format("{}: preview not written", recipe->name)};
    if (options.thumbnails && !WriteThumbnail(t, options.out / (recipe->name + "_thumb.png")))
        return {false, fmt::format("{}: thumbnail not written", recipe->name)};
    size_t triangles = 0;
    for (const auto& m : t.meshes)
        triangles += m.mesh.indices.size() / 3;
    return {true, fmt::format("{}: {} {} shards, {} rows, {} triangles", recipe->name, recipe->family,
                              recipe->shards, recipe->rows, triangles)};
}

}  // namespace

int Bake(const BakeOptions& options) {
    std::vector<std::filesystem::path> files = ListRecipes(options.recipes);
    if (files.empty()) {
        engine::Log::System(engine::LogLevel::Error,
                            fmt::format("bake: no recipes (*.tag) in {}", options.recipes.string()));
        return 1;
    }
    // The chosen list follows the order of options.only. One unknown name ends the run before
    // anything is written.
    if (!options.only.empty()) {
        std::vector<std::filesystem::path> chosen;
        for (const auto& name : options.only) {
            auto it =
                std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.stem() == name; });
            if (it == files.end()) {
                engine::Log::System(engine::LogLevel::Error, fmt::format("bake: no recipe named {}", name));
                return 1;
            }
            chosen.push_back(*it);
        }
        files = chosen;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);

    // Templates are independent; bake a few at a time and report them in recipe order.
    int failures = 0;
    // At least 1, because a step of 0 would keep the batch loop from advancing.
    const size_t jobs = size_t(std::max(1, options.jobs));
    // With 5 files and 2 jobs the batches are 0-1, 2-3 and 4; the min below cuts the last one
    // short.
    for (size_t first = 0; first < files.size(); first += jobs) {
        std::vector<std::future<Outcome>> running;
        for (size_t i = first; i < std::min(files.size(), first + jobs); ++i)
            running.push_back(std::async(std::launch::async, BakeOne, files[i], std::cref(options)));
        // get() waits in start order, so a quick template's line is held until those before it are
        // done.
        for (auto& r : running) {
            const Outcome o = r.get();
            failures += o.ok ? 0 : 1;
            std::printf("%s\n", o.line.c_str());
            std::fflush(stdout);
        }
    }
    if (!options.materials.empty()) {
        const bool ok = WriteSharedMaterials(options.materials);
        failures += ok ? 0 : 1;
        std::printf("shared materials: %s\n", ok ? "CeramicSpray, CeramicLight" : "not written");
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace bake
