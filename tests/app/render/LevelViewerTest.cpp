#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "tests/support/TempDir.h"

namespace {

nlohmann::json ViewerRun(const testsupport::TempDir& dir, const std::string& args) {
    const auto state = dir.Path() / "state.json";
    std::string command = std::string(POTWISE_BIN_DIR) +
                          "/potwise --headless --scene LevelViewer --frames 45 " + "--data-dir " +
                          (dir.Path() / "data").string() + " --dump-state " + state.string() + " " + args +
                          " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return nullptr;
    std::ifstream in(state);
    return nlohmann::json::parse(in, nullptr, false)["levelViewer"];
}

}  // namespace

TEST(LevelViewer, OpensTheTemplateAskedForAndTapsChangeTheView) {
    testsupport::TempDir dir;
    const auto taps = dir.Path() / "taps.txt";
    // SHARDS twice (the second tap goes on to the next group), then back.
    std::ofstream(taps) << "10 down 360 110\n11 up 360 110\n20 down 360 110\n21 up 360 110\n";
    nlohmann::json seven = ViewerRun(dir, "--level 7 --input " + taps.string());
    ASSERT_TRUE(seven.is_object());
    EXPECT_EQ(seven["template"], "Level7");
    EXPECT_EQ(seven["loaded"], true);
    EXPECT_EQ(seven["view"], "loose");
    EXPECT_EQ(seven["group"], 1);
    EXPECT_GT(seven["shards"].get<int>(), 0);

    nlohmann::json special = ViewerRun(dir, "--special 2");
    EXPECT_EQ(special["template"], "SLevel2");
    EXPECT_EQ(special["view"], "assembled");
    EXPECT_EQ(special["loaded"], true);

    nlohmann::json missing = ViewerRun(dir, "--level 999");
    EXPECT_EQ(missing["template"], "Level999");
    EXPECT_EQ(missing["loaded"], false) << "a missing template is refused, not a crash";
}

// Pixels of one tile that are not the staged backdrop (242, 224, 199), below the caption band at the
// top, and how many of them lie on the tile's outer edge.
struct TileContent {
    int pixels = 0;
    int onEdge = 0;
};

TileContent ContentOf(const std::vector<uint8_t>& rgba, int sheetWidth, int x0, int y0, int width,
                      int height) {
    TileContent content;
    const int captionRows = height / 8;
    for (int y = captionRows; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y0 + y) * sheetWidth + x0 + x) * 4];
            const int difference = std::abs(p[0] - 242) + std::abs(p[1] - 224) + std::abs(p[2] - 199);
            if (difference <= 24)
                continue;
            ++content.pixels;
            if (x == 0 || x == width - 1 || y == height - 1)
                ++content.onEdge;
        }
    }
    return content;
}

TEST(LevelSheet, EveryTileShowsItsWholePot) {
    testsupport::TempDir dir;
    const auto sheet = dir.Path() / "sheet.png";
    std::string command = std::string(POTWISE_BIN_DIR) +
                          "/potwise-levelsheet --tile-width 90 --per-row 4 --out " + sheet.string() +
                          " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto image = engine::Texture2D::LoadPNG(sheet);
    ASSERT_NE(image, nullptr);
    // 46 templates, four to a row of three tiles each, tiles 90 x 160.
    constexpr int kTileWidth = 90, kTileHeight = 160, kTemplates = 46, kPerRow = 4;
    ASSERT_EQ(image->Width(), kPerRow * 3 * kTileWidth);
    ASSERT_EQ(image->Height(), 12 * kTileHeight);
    const std::vector<uint8_t> rgba = image->PixelsTopDown();
    const char* views[] = {"assembled", "loose", "finished"};
    for (int t = 0; t < kTemplates; ++t) {
        for (int v = 0; v < 3; ++v) {
            const int x0 = (t % kPerRow * 3 + v) * kTileWidth, y0 = t / kPerRow * kTileHeight;
            const TileContent content = ContentOf(rgba, image->Width(), x0, y0, kTileWidth, kTileHeight);
            SCOPED_TRACE(testing::Message() << "template " << t << ", " << views[v] << " tile");
            // A pot (or the loose shards) is there and seen whole: it covers a fair part of the tile
            // and nowhere runs off it. A close-up fills the tile; an empty tile shows only backdrop.
            EXPECT_GT(content.pixels, v == 1 ? 100 : 600);
            EXPECT_LT(content.pixels, kTileWidth * kTileHeight / 2);
            EXPECT_EQ(content.onEdge, 0);
        }
    }
}
