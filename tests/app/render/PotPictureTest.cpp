#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/support/TempDir.h"

// The pot as the player sees it must not change when the renderer gets faster: level 12 assembled in
// the level viewer (720 x 1280, frame 16 of the turntable), held against a picture of it taken when
// every light was worked out in full for every pixel, with four samples per pixel.
namespace {

// The pot's part of the frame (rows top-down), halved in each direction by averaging 2 x 2 blocks,
// as the reference picture was made.
constexpr int kLeft = 120, kTop = 220, kWidth = 480, kHeight = 820;

std::vector<int> PotCrop(const engine::Texture2D& shot) {
    const std::vector<uint8_t> rgba = shot.PixelsTopDown();
    std::vector<int> out;
    out.reserve(static_cast<size_t>(kWidth / 2) * (kHeight / 2) * 3);
    for (int y = 0; y < kHeight; y += 2) {
        for (int x = 0; x < kWidth; x += 2) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += rgba[(static_cast<size_t>(kTop + y + dy) * shot.Width() + kLeft + x + dx) * 4 +
                                    c];
                out.push_back((sum + 2) / 4);
            }
        }
    }
    return out;
}

}  // namespace

TEST(PotPicture, AssembledPotLooksAsInItsReferencePicture) {
    testsupport::TempDir dir;
    const auto png = dir.Path() / "pot.png";
    const std::string command = std::string(POTWISE_BIN_DIR) +
                                "/potwise --headless --scene LevelViewer --level 12 --frames 16 --data-dir " +
                                (dir.Path() / "data").string() + " --screenshot-at 16:" + png.string() +
                                " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto shot = engine::Texture2D::LoadPNG(png);
    auto reference = engine::Texture2D::LoadPNG(std::string(POTWISE_SOURCE_DIR) +
                                                "/tests/app/render/data/level12_pot.png");
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(shot->Width(), 720);
    ASSERT_EQ(shot->Height(), 1280);
    ASSERT_EQ(reference->Width(), kWidth / 2);
    ASSERT_EQ(reference->Height(), kHeight / 2);

    const std::vector<int> now = PotCrop(*shot);
    const std::vector<uint8_t> then = reference->PixelsTopDown();
    double total = 0.0;
    int far = 0;
    const int pixels = reference->Width() * reference->Height();
    for (int i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d =
                std::abs(now[static_cast<size_t>(i) * 3 + c] - then[static_cast<size_t>(i) * 4 + c]);
            total += d;
            worst = std::max(worst, d);
        }
        far += worst > 16 ? 1 : 0;
    }
    // Shading may round differently and edges may be smoothed another way, but the colours, the
    // light and the silhouette stay: small differences on average, large ones only along edges.
    EXPECT_LT(total / (pixels * 3.0), 1.5) << "mean difference per channel";
    EXPECT_LT(far, pixels / 200) << far << " of " << pixels << " pixels differ by more than 16";
}
