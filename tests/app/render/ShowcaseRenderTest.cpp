#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "tests/support/TempDir.h"

// The engine's smoke test: the showcase rendered headless on Mesa, checked by its pixels.
namespace {

float Luma(const engine::Color32& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

std::shared_ptr<engine::Texture2D> RenderShowcase(const testsupport::TempDir& dir, const std::string& input,
                                                  int seed = 1, const std::string& name = "showcase") {
    const auto png = dir.Path() / (name + ".png");
    std::string command =
        std::string(POTWISE_BIN_DIR) + "/potwise --headless --scene EngineShowcase --seed " +
        std::to_string(seed) + " --frames 64 --data-dir " + (dir.Path() / "data").string() +
        " --screenshot-at 62:" + png.string() + " --dump-state " + (dir.Path() / "state.json").string();
    if (!input.empty())
        command += " --input " + input;
    command += " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return nullptr;
    return engine::Texture2D::LoadPNG(png);
}

}  // namespace

TEST(ShowcaseRender, LitPotTextAndProgressFillShowWhereTheyShould) {
    testsupport::TempDir dir;
    auto shot = RenderShowcase(dir, "");
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->Width(), 720);
    ASSERT_EQ(shot->Height(), 1280);
    // Rows run up from the bottom, as the UI lays out.
    auto at = [&](int x, int y) { return shot->GetPixel(x, y); };

    // The key light comes from the front left: the pot's left flank is brighter than its right.
    for (int y : {400, 520, 630}) {
        float left = 0.0f, right = 0.0f;
        for (int x = 190; x < 260; ++x)
            left += Luma(at(x, y));
        for (int x = 460; x < 530; ++x)
            right += Luma(at(x, y));
        EXPECT_GT(left, right * 1.1f) << "row " << y;
    }
    // The level caption's dark ink stands on the light backdrop.
    int ink = 0;
    for (int y = 1090; y < 1190; ++y) {
        for (int x = 300; x < 420; ++x)
            ink += Luma(at(x, y)) < 120.0f ? 1 : 0;
    }
    EXPECT_GT(ink, 400);
    int backdropInk = 0;
    for (int y = 1090; y < 1190; ++y) {
        for (int x = 20; x < 140; ++x)
            backdropInk += Luma(at(x, y)) < 120.0f ? 1 : 0;
    }
    EXPECT_EQ(backdropInk, 0);
    // The progress bar is filled to 65 %.
    int orange = 0, width = 0;
    for (int x = 112; x < 608; ++x, ++width) {
        engine::Color32 c = at(x, 300);
        orange += (c.r > 200 && c.g > 100 && c.g < 215 && c.b < 120) ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<float>(orange) / width, 0.65f, 0.04f);
}

// The seed drives the sparkles: the same seed draws the same picture, another seed another one.
TEST(ShowcaseRender, TheSeedDrivesWhatIsDrawn) {
    testsupport::TempDir dir;
    auto a = RenderShowcase(dir, "", 11, "a");
    auto b = RenderShowcase(dir, "", 11, "b");
    auto c = RenderShowcase(dir, "", 12, "c");
    ASSERT_TRUE(a && b && c);
    int sameDiffers = 0, otherDiffers = 0;
    for (int y = 0; y < a->Height(); ++y) {
        for (int x = 0; x < a->Width(); ++x) {
            sameDiffers += a->GetPixel(x, y) == b->GetPixel(x, y) ? 0 : 1;
            otherDiffers += a->GetPixel(x, y) == c->GetPixel(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(sameDiffers, 0);
    EXPECT_GT(otherDiffers, 200) << "the sparkles should fall elsewhere with another seed";
}

TEST(ShowcaseRender, TheButtonAnswersTaps) {
    testsupport::TempDir dir;
    const auto input = dir.Path() / "taps.txt";
    std::FILE* f = std::fopen(input.c_str(), "w");
    std::fputs(
        "30 down 360 150\n32 up 360 150\n40 down 360 150\n41 up 360 150\n50 down 60 600\n51 up 60 600\n", f);
    std::fclose(f);
    ASSERT_NE(RenderShowcase(dir, input.string()), nullptr);
    std::FILE* state = std::fopen((dir.Path() / "state.json").c_str(), "r");
    ASSERT_NE(state, nullptr);
    auto json = nlohmann::json::parse(state, nullptr, false);
    std::fclose(state);
    EXPECT_EQ(json["showcase"]["buttonClicks"], 2) << "the tap beside the button does not count";
}
