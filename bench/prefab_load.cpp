// Loading a UI template prefab file and cloning it into the scene, as the boot does with the page
// handler's template: the game's own "UIs/UITemplate", and a larger representative one written here
// (a canvas with eight pages, each a panel with a title, an image, three buttons with captions and a
// rich-text line, and references to its buttons). Median of the runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/render/RenderAssets.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneFile.h"
#include "game/GameKinds.h"
#include "tests/support/TempDir.h"

namespace {

// A brace list whose entries are all pairs led by a string becomes a JSON object, while a pair of
// numbers such as {0.5, 0.5} becomes an array. Both anchors are the same point, so w and h give
// the size outright, unlike the 0-to-1 anchors with zero sizeDelta used for the captions and
// pages.
nlohmann::json Rect(float x, float y, float w, float h) {
    return {{"anchorMin", {0.5, 0.5}},
            {"anchorMax", {0.5, 0.5}},
            {"anchoredPosition", {x, y}},
            {"sizeDelta", {w, h}}};
}

// Builds the tree from the inside out: children, then pages, then the root. Each page comes to 10
// objects and 14 components (itself, title, picture, three buttons with a caption each, line), so
// the file holds 81 objects and 115 components with the root; changing these counts shifts the
// measured times. The extra braces around each component matter: without them a single component's
// pairs would turn "components" into an object instead of an array.
std::string RepresentativeUiTemplate() {
    nlohmann::json pages = nlohmann::json::array();
    for (int p = 0; p < 8; ++p) {
        const std::string page = "Page" + std::to_string(p);
        nlohmann::json children = nlohmann::json::array();
        children.push_back({{"name", "Title"},
                            {"rect", Rect(0, 400, 600, 100)},
                            {"components", {{{"type", "Label"}, {"m_text", "Title"}, {"m_fontSize", 56}}}}});
        children.push_back({{"name", "Picture"},
                            {"rect", Rect(0, 150, 400, 300)},
                            {"components", {{{"type", "Image"}, {"m_color", {1, 0.9, 0.7}}}}}});
        for (int b = 0; b < 3; ++b) {
            // The x positions come out as -220, 0 and 220, which leaves 20 between buttons 200
            // wide. m_targetGraphic is a path of object names starting at the root, for example
            // "UIHandler/Page2/Button1", so renaming the root, a page or a button means changing
            // this string too.
            children.push_back(
                {{"name", "Button" + std::to_string(b)},
                 {"rect", Rect(-220.0f + 220.0f * b, -200, 200, 90)},
                 {"components",
                  {{{"type", "Image"}, {"m_color", {0.2, 0.6, 1}}},
                   {{"type", "Button"},
                    {"m_targetGraphic", "UIHandler/" + page + "/Button" + std::to_string(b)}}}},
                 {"children",
                  {{{"name", "Text"},
                    {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
                    {"components", {{{"type", "Label"}, {"m_text", "OK"}, {"m_alignment", 4}}}}}}}});
        }
        children.push_back({{"name", "Line"},
                            {"rect", Rect(0, -330, 600, 80)},
                            {"components", {{{"type", "RichLabel"}, {"m_text", "+25 <sprite=0>"}}}}});
        // Only Page0 is active; the other seven are still written out with all their children.
        pages.push_back(
            {{"name", page},
             {"active", p == 0},
             {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
             {"components", {{{"type", "CanvasGroup"}}, {{"type", "Image"}, {"m_color", {0, 0, 0, 0.6}}}}},
             {"children", children}});
    }
    nlohmann::json root = {{"name", "UIHandler"},
                           {"components",
                            {{{"type", "Canvas"}, {"m_sortingOrder", 10}},
                             {{"type", "CanvasScaler"}},
                             {{"type", "GraphicRaycaster"}}}},
                           {"children", pages}};
    // The tree goes under a "root" key, and the argument 1 spreads the JSON over lines indented by
    // one space, so the parser reads that whitespace as well.
    return nlohmann::json{{"root", root}}.dump(1);
}

// Sorts the caller's samples in place, so their run order is lost. With an even count it takes the
// upper of the two middle values: four samples give the third smallest. With no samples it sets no
// counter, as there is no element to read.
void Report(benchmark::State& state, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    if (!ms.empty())
        state.counters["median_ms"] = ms[ms.size() / 2];
}

// Times reading, parsing and cloning together with its own clock. median_ms therefore leaves out
// Engine::Reset, while the library's own time column covers the whole loop body. The library may
// call this function several times to settle on an iteration count, so the set-up has to bear
// repeating.
void LoadAndCloneUiTemplate(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    Potwise::RegisterGameKinds();
    engine::RenderAssets::RegisterLoaders();
    testsupport::TempDir dir;
    const auto file = dir.Path() / "UIHandler.prefab.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(file) << RepresentativeUiTemplate();
    std::vector<double> ms;
    for (auto _ : state) {
        // Reset comes before the clock starts, so clearing up after the previous clone is not
        // counted.
        engine::Engine::Reset(1);
        auto start = std::chrono::steady_clock::now();
        std::string error;
        auto prefab = engine::SceneFile::LoadPrefab(file, error);
        if (!prefab) {
            state.SkipWithError(error.c_str());
            // SkipWithError does not leave the loop by itself; the return does, and it also skips
            // the report.
            return;
        }
        engine::GameObject* clone = engine::GameObject::Instantiate(prefab->Root());
        benchmark::DoNotOptimize(clone);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, ms);
}
BENCHMARK(LoadAndCloneUiTemplate)->Unit(benchmark::kMillisecond);

// The prefab is loaded once, ahead of the loop, and only Instantiate lies between the clock
// readings. Set against LoadAndCloneUiTemplate, the difference is roughly the cost of reading the
// file and building the template. The loop relies on the prefab staying usable across every
// Engine::Reset.
void CloneLoadedUiTemplate(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    Potwise::RegisterGameKinds();
    testsupport::TempDir dir;
    const auto file = dir.Path() / "UIHandler.prefab.json";
    std::ofstream(file) << RepresentativeUiTemplate();
    std::string error;
    auto prefab = engine::SceneFile::LoadPrefab(file, error);
    if (!prefab) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        engine::Engine::Reset(1);
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(engine::GameObject::Instantiate(prefab->Root()));
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, ms);
}
BENCHMARK(CloneLoadedUiTemplate)->Unit(benchmark::kMillisecond);

// The game's own UI template (the page handler with every page), read from its file each time.
void LoadAndCloneGameUiTemplate(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    Potwise::RegisterGameKinds();
    engine::RenderAssets::RegisterLoaders();
    // This benchmark loads by resource name through Resources rather than by path through
    // LoadPrefab, hence the extra registration.
    engine::SceneFile::RegisterWithResources();
    std::vector<double> ms;
    for (auto _ : state) {
        engine::Engine::Reset(1);
        // Without this, later iterations could be served from the cache and the median would no
        // longer include the file reading.
        engine::Resources::ClearCache();
        auto start = std::chrono::steady_clock::now();
        auto prefab = engine::Resources::Load<engine::Prefab>("UIs/UITemplate");
        if (!prefab) {
            // Load returns no error text, so the reason is asked for separately by the same name.
            state.SkipWithError(engine::SceneFile::RefusalOf("UIs/UITemplate").c_str());
            return;
        }
        benchmark::DoNotOptimize(engine::GameObject::Instantiate(prefab->Root()));
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, ms);
}
BENCHMARK(LoadAndCloneGameUiTemplate)->Unit(benchmark::kMillisecond);

// The same with the pictures and sounds it names already loaded: reading the file, building the
// template and cloning it.
void LoadAndCloneGameUiTemplateWarm(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    Potwise::RegisterGameKinds();
    engine::RenderAssets::RegisterLoaders();
    engine::SceneFile::RegisterWithResources();
    auto file = engine::AssetPaths::Find("Prefabs/UIs/UITemplate.prefab.json");
    // This load is for its side effect: it brings in the pictures and sounds the template names.
    // The loop never clears the cache, so they can be reused.
    if (!file || !engine::Resources::Load<engine::Prefab>("UIs/UITemplate")) {
        state.SkipWithError("the UI template does not load");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        engine::Engine::Reset(1);
        auto start = std::chrono::steady_clock::now();
        std::string error;
        // Loading by path instead of through Resources::Load makes each iteration parse the file
        // and build the template anew, even though the prefab was already loaded above.
        auto prefab = engine::SceneFile::LoadPrefab(*file, error);
        if (!prefab) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(engine::GameObject::Instantiate(prefab->Root()));
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, ms);
}
BENCHMARK(LoadAndCloneGameUiTemplateWarm)->Unit(benchmark::kMillisecond);

}  // namespace
