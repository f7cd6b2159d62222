#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "tests/support/TempDir.h"

// The example scene file, opened by name by the game binary and rendered headless on Mesa.
namespace {

bool Near(const engine::Color32& c, int r, int g, int b, int tolerance = 40) {
    return std::abs(c.r - r) < tolerance && std::abs(c.g - g) < tolerance && std::abs(c.b - b) < tolerance;
}

}  // namespace

TEST(FileSceneRender, TheExampleSceneShowsItsPotUiAndPlacedPrefab) {
    testsupport::TempDir dir;
    const auto png = dir.Path() / "file.png";
    const auto state = dir.Path() / "state.json";
    std::string command = std::string(POTWISE_BIN_DIR) +
                          "/potwise --headless --scene FileShowcase --frames 6" + " --data-dir " +
                          (dir.Path() / "data").string() + " --screenshot-at 5:" + png.string() +
                          " --dump-state " + state.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto shot = engine::Texture2D::LoadPNG(png);
    ASSERT_NE(shot, nullptr);
    // Rows run up from the bottom.
    auto at = [&](int x, int y) { return shot->GetPixel(x, y); };
    const engine::Color32 backdrop = at(20, 640);
    EXPECT_TRUE(Near(backdrop, 237, 217, 189)) << "the camera's background colour from the file";

    // The lit pot from the baked level mesh stands in the middle, brighter than the backdrop.
    int pot = 0;
    for (int y = 450; y < 800; y += 10) {
        for (int x = 250; x < 470; x += 10)
            pot += (at(x, y).r + at(x, y).g + at(x, y).b > backdrop.r + backdrop.g + backdrop.b + 60) ? 1 : 0;
    }
    EXPECT_GT(pot, 600);
    // The blue OK button at the bottom, the yellow badge prefab at the upper right.
    EXPECT_TRUE(Near(at(250, 180), 51, 153, 255)) << "button";
    EXPECT_TRUE(Near(at(640, 900), 255, 204, 51)) << "badge";
    // The progress bar filled to 60 % of its 480 pixels.
    int green = 0;
    for (int x = 120; x < 600; ++x)
        green += Near(at(x, 1070), 51, 191, 89) ? 1 : 0;
    EXPECT_NEAR(green / 480.0f, 0.6f, 0.03f);

    std::ifstream in(state);
    nlohmann::json dump = nlohmann::json::parse(in);
    ASSERT_EQ(dump["ui"]["buttons"].size(), 1u) << dump["ui"].dump();
    EXPECT_EQ(dump["ui"]["buttons"][0]["name"], "OkButton");
    EXPECT_EQ(dump["ui"]["buttons"][0]["rect"], nlohmann::json({200, 125, 320, 110}));
}
