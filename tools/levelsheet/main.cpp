// potwise-levelsheet --out FILE.png: every level template on one contact sheet, three tiles each:
// the pot assembled, the loose layout of its first group, and the finished look.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/showcase/LevelStage.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

namespace {

// The order here is the left-to-right order of a template's tiles: the index is used as the column
// offset in main, where both the loop and the column count use a literal 3.
constexpr app::LevelView kViews[] = {app::LevelView::Assembled, app::LevelView::Loose,
                                     app::LevelView::Finished};

// Level1..Level40 in number order, then SLevel0..
std::vector<std::string> TemplateNames(const std::filesystem::path& dir) {
    // The sort key is (has S prefix, number), so the number compares as an integer: Level2 comes
    // before Level10, where plain text order would swap them. SLevel3.gltf becomes {{1, 3},
    // "SLevel3"} and lands after every name without the S.
    std::vector<std::pair<std::pair<int, int>, std::string>> found;
    const std::regex pattern("(S?)Level([0-9]+)\\.gltf");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::smatch m;
        std::string file = entry.path().filename().string();
        // The whole file name has to match, so a name such as Level1_old.gltf is left out.
        if (std::regex_match(file, m, pattern)) {
            found.push_back({{m[1].length() ? 1 : 0, std::stoi(m[2])}, file.substr(0, file.size() - 5)});
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& [key, name] : found)
        names.push_back(name);
    return names;
}

// One tile: the template staged in one view, rendered and read back (rows top-down).
std::vector<uint8_t> RenderTile(const engine::Prefab& prefab, const std::string& name, app::LevelView view) {
    engine::Engine::Reset(0);
    // The builder holds prefab, view and name by reference, so it may run only while this call is
    // active. LoadSceneNow below comes before the return, and the next tile registers a new
    // builder under the same name before loading.
    engine::SceneManager::Register("LevelSheetTile", [&](engine::Scene&) {
        engine::GameObject* level = app::StageLevel(prefab);
        app::ShowLevelView(level, view, 0);
        auto* canvas = engine::ui::UIFactory::CreateCanvas("Canvas", 0, false);
        // The assembled tile comes first in each group of three and carries the template's name;
        // the other two are captioned with their view instead.
        std::string caption = view == app::LevelView::Assembled ? name : app::LevelViewName(view);
        engine::ui::UIFactory::CreateLabel(canvas->GetGameObject(), "Caption", {0.5f, 1.0f}, {0.0f, -80.0f},
                                           {700.0f, 120.0f}, caption, 80.0f)
            ->SetColor(engine::Vec4(0.36f, 0.22f, 0.14f, 1.0f));
    });
    engine::SceneManager::LoadSceneNow("LevelSheetTile");
    // The pixels are read after both steps, so a tile shows the scene 1/30 s in.
    engine::Engine::Step(1.0 / 60.0);
    engine::Engine::Step(1.0 / 60.0);
    return engine::GraphicsDevice::ReadPixels();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Renders every level template onto one contact sheet."};
    std::string out;
    std::string dir;
    int tileWidth = 240;
    int perRow = 2;
    cli.add_option("--out", out, "The PNG to write")->required();
    cli.add_option("--levels", dir, "Folder of level templates (default: the baked ones among the assets)");
    cli.add_option("--tile-width", tileWidth, "Width of one tile in pixels (height is 16:9 portrait)")
        ->check(CLI::Range(60, 1080));
    cli.add_option("--per-row", perRow, "Templates per row of the sheet")->check(CLI::Range(1, 8));
    CLI11_PARSE(cli, argc, argv);
    engine::Log::SetEchoToStderr(false);

    if (dir.empty()) {
        // Without --levels, the folder holding Level1.gltf is taken as the template folder, so
        // that one file must be among the assets even though others would match too.
        auto any = engine::AssetPaths::Find("Levels/Level1.gltf");
        if (!any) {
            std::fprintf(stderr, "no baked level templates among the assets; give --levels DIR\n");
            return 2;
        }
        dir = any->parent_path().string();
    }
    const std::vector<std::string> names = TemplateNames(dir);
    if (names.empty()) {
        std::fprintf(stderr, "no level templates in %s\n", dir.c_str());
        return 2;
    }
    // The folder's parent becomes the search root, because asset paths such as Levels/Level1.gltf
    // include the folder's own name. For assets/Levels the root added is assets.
    engine::AssetPaths::AddRootFront(std::filesystem::path(dir).parent_path());

    // Multiplying before dividing matters in integers: 240 * 16 / 9 gives 426, while 16 / 9 first
    // would give 1 and a square tile.
    const int tileHeight = tileWidth * 16 / 9;
    engine::Screen::SetSize(tileWidth, tileHeight);
    // Screen and offscreen target get the same size, which is also the size the copy loop below
    // expects of each tile.
    if (!engine::GraphicsDevice::InitHeadless(tileWidth, tileHeight)) {
        std::fprintf(stderr, "no offscreen GL context could be made\n");
        return 1;
    }
    engine::RenderPipeline::Install();
    engine::RenderAssets::RegisterLoaders();

    const int columns = perRow * 3;
    // Rounds up so a part-filled last row still gets its space: 5 templates at 2 per row give (5 +
    // 1) / 2 = 3 rows.
    const int rows = (static_cast<int>(names.size()) + perRow - 1) / perRow;
    const int sheetWidth = columns * tileWidth;
    const int sheetHeight = rows * tileHeight;
    // The backdrop colour of the tiles, so an unfilled corner of the last row matches them.
    std::vector<uint8_t> sheet(static_cast<size_t>(sheetWidth) * sheetHeight * 4, 255);
    // Only the three colour bytes are set; alpha keeps the 255 from the fill above.
    for (size_t i = 0; i < sheet.size(); i += 4) {
        sheet[i] = 242;
        sheet[i + 1] = 225;
        sheet[i + 2] = 199;
    }
    int failed = 0;
    for (size_t t = 0; t < names.size(); ++t) {
        std::string error;
        auto prefab = app::LoadLevelTemplate(names[t], error);
        if (!prefab) {
            std::fprintf(stderr, "%s refused: %s\n", names[t].c_str(), error.c_str());
            ++failed;
            // A refused template keeps its place: positions follow t, so its three tiles stay
            // backdrop and the later ones do not move up.
            continue;
        }
        for (int v = 0; v < 3; ++v) {
            std::vector<uint8_t> tile = RenderTile(*prefab, names[t], kViews[v]);
            // The row copy below reads exactly this many bytes, so a tile of another size is
            // passed over and its place stays backdrop.
            if (tile.size() != static_cast<size_t>(tileWidth) * tileHeight * 4)
                continue;
            // With 2 per row and 240-pixel tiles, template t = 3 in view v = 1 starts at x = (1 *
            // 3 + 1) * 240 = 960, and at y = 1 * 426 in the second row.
            const int x0 = (static_cast<int>(t) % perRow * 3 + v) * tileWidth;
            const int y0 = static_cast<int>(t) / perRow * tileHeight;
            for (int y = 0; y < tileHeight; ++y) {
                // Tile rows lie next to each other in the tile but a full sheet width apart in the
                // sheet, so they are copied one at a time.
                std::memcpy(&sheet[(static_cast<size_t>(y0 + y) * sheetWidth + x0) * 4],
                            &tile[static_cast<size_t>(y) * tileWidth * 4],
                            static_cast<size_t>(tileWidth) * 4);
            }
        }
        std::printf("%s\n", names[t].c_str());
    }
    engine::Engine::Reset(0);
    if (!engine::ImageFile::WritePNG(out, sheet.data(), sheetWidth, sheetHeight, 4)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%zu templates on %s (%d x %d)\n", names.size(), out.c_str(), sheetWidth, sheetHeight);
    // The sheet is written even when templates were refused; the exit code then still reports it.
    return failed == 0 ? 0 : 1;
}
