// What a player sees of the play scene, in rendered pictures of real runs: the loose shards where the
// state says they are, the pot darkening to its fired colour in the kiln and the flames round it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/ImageFile.h"
#include "tests/support/TempDir.h"

namespace {

struct Rgb {
    float r, g, b;
};

int RunGame(const std::string& args) {
    const std::string command =
        std::string(POTWISE_BIN_DIR) + "/potwise --headless " + args + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The mean colour of a 5 x 5 patch around a screen point (pixels from the bottom-left corner).
Rgb Patch(const engine::Image& image, float x, float y) {
    Rgb sum{0, 0, 0};
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = static_cast<int>(x) + dx;
            const int row = image.height - 1 - (static_cast<int>(y) + dy);
            if (px < 0 || px >= image.width || row < 0 || row >= image.height)
                continue;
            const uint8_t* p = &image.rgba[(static_cast<size_t>(row) * image.width + px) * 4];
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++n;
        }
    }
    return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : sum;
}

float Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

}  // namespace

TEST(PlayScenePicture, TheLooseShardsAreDrawnWhereTheStateSaysTheyAre) {
    testsupport::TempDir dir;
    const auto shot = dir.Path() / "fix.png";
    const auto dump = dir.Path() / "state.json";
    ASSERT_EQ(RunGame("--scene LoadLevelScene --frames 90 --store LAST_LEVEL=2 --data-dir " +
                      (dir.Path() / "d").string() + " --screenshot-at 90:" + shot.string() +
                      " --dump-state " + dump.string()),
              0);
    auto image = engine::ImageFile::Load(shot);
    ASSERT_TRUE(image);
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state["shards"].empty());
    // The backdrop at the screen's side, level with the shards.
    for (const auto& s : state["shards"]) {
        const float x = s["screen"][0].get<float>(), y = s["screen"][1].get<float>();
        const Rgb shard = Patch(*image, x, y);
        const Rgb beside = Patch(*image, x < 360 ? 12.0f : 708.0f, y);
        EXPECT_GT(Distance(shard, beside), 25.0f) << "no shard drawn at (" << x << ", " << y << ")";
        EXPECT_GT(shard.r, shard.b + 20.0f) << "the shard is clay, warm and brown";
    }
}

TEST(PlayScenePicture, ThePotDarkensToItsFiredColourWhileTheKilnIsHeld) {
    testsupport::TempDir dir;
    const auto input = dir.Path() / "hold.txt";
    std::ofstream(input) << "140 down 360 900\n200 up 360 900\n";  // about one second of holding
    const auto before = dir.Path() / "before.png";
    const auto after = dir.Path() / "after.png";
    ASSERT_EQ(RunGame("--scene LoadLevelScene --stage FIRE --frames 205 --data-dir " +
                      (dir.Path() / "d").string() + " --input " + input.string() +
                      " --screenshot-at 130:" + before.string() + " --screenshot-at 205:" + after.string()),
              0);
    auto raw = engine::ImageFile::Load(before);
    auto fired = engine::ImageFile::Load(after);
    ASSERT_TRUE(raw && fired);
    // The pot stands in the middle of the kiln's view.
    const Rgb a = Patch(*raw, 360, 600);
    const Rgb b = Patch(*fired, 360, 600);
    EXPECT_GT(Distance(a, b), 20.0f) << "the pot's colour moved";
    EXPECT_LT(b.g / b.r, a.g / a.r - 0.05f) << "toward the deeper red-brown of fired clay";
}

// Flames flicker from frame to frame, the kiln's light hardly: between two frames of holding, the
// flames' tongues round the pot's foot are what changes there.
TEST(PlayScenePicture, FlamesRiseRoundThePotWhileTheKilnIsHeld) {
    testsupport::TempDir dir;
    const auto input = dir.Path() / "hold.txt";
    std::ofstream(input) << "140 down 360 900\n";
    const auto first = dir.Path() / "first.png";
    const auto next = dir.Path() / "next.png";
    ASSERT_EQ(RunGame("--scene LoadLevelScene --stage FIRE --frames 182 --data-dir " +
                      (dir.Path() / "d").string() + " --input " + input.string() +
                      " --screenshot-at 180:" + first.string() + " --screenshot-at 181:" + next.string()),
              0);
    auto a = engine::ImageFile::Load(first);
    auto b = engine::ImageFile::Load(next);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->rgba.size(), b->rgba.size());
    // The floor and the lower wall round the pot: rows 380 to 780 from the bottom of the 1280.
    int flickering = 0;
    for (int row = a->height - 780; row < a->height - 380; ++row) {
        for (int x = 0; x < a->width; ++x) {
            const size_t i = (static_cast<size_t>(row) * a->width + x) * 4;
            int most = 0;
            for (int c = 0; c < 3; ++c)
                most = std::max(most, std::abs(int(a->rgba[i + c]) - int(b->rgba[i + c])));
            flickering += most > 51;
        }
    }
    EXPECT_GT(flickering, 150) << "pixels that changed by a fifth from one frame to the next";
}
