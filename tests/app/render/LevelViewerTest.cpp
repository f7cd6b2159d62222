#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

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

TEST(LevelSheet, EveryTemplateGetsItsThreeTiles) {
    testsupport::TempDir dir;
    const auto sheet = dir.Path() / "sheet.png";
    std::string command = std::string(POTWISE_BIN_DIR) +
                          "/potwise-levelsheet --tile-width 90 --per-row 4 --out " + sheet.string() +
                          " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto image = engine::Texture2D::LoadPNG(sheet);
    ASSERT_NE(image, nullptr);
    // 46 templates, four to a row of three tiles each, tiles 90 x 160.
    EXPECT_EQ(image->Width(), 4 * 3 * 90);
    EXPECT_EQ(image->Height(), 12 * 160);
}
