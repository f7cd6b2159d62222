// What the game reads out of the pictures: sprite rectangles, the paint stamp's alpha table, the fade
// texture, and textures whose edges are clear so nothing shows a hard border when drawn or stamped.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GeneratedAssets.h"

namespace genassets_test {
namespace {

namespace fs = std::filesystem;

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream f(file);
    return nlohmann::json::parse(f, nullptr, false);
}

// Largest alpha on the outermost ring of pixels of a rectangle, and inside it.
int EdgeAlpha(const Picture& p, int x0, int y0, int w, int h) {
    int m = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
            if (edge)
                m = std::max(m, int(p.At(x, y)[3]));
        }
    }
    return m;
}

int MaxAlpha(const Picture& p, int x0, int y0, int w, int h) {
    int m = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x)
            m = std::max(m, int(p.At(x, y)[3]));
    }
    return m;
}

TEST(RichSheet, FourSpritesInLabelOrderEachInsideTheSheetAndApart) {
    Picture sheet = LoadPng(GeneratedDir() / "Sprites/rich_sheet.png");
    nlohmann::json meta = ReadJson(GeneratedDir() / "Sprites/rich_sheet.json");
    ASSERT_GT(sheet.width, 0);
    ASSERT_TRUE(meta.is_object());
    EXPECT_EQ(meta["width"], sheet.width);
    EXPECT_EQ(meta["height"], sheet.height);
    const char* names[] = {"coin", "video", "star", "star_black"};
    const auto& sprites = meta["sprites"];
    ASSERT_EQ(sprites.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const auto& s = sprites[size_t(i)];
        EXPECT_EQ(s["index"], i);
        EXPECT_EQ(s["name"], names[i]);
        int x = s["x"], y = s["y"], w = s["width"], h = s["height"];
        ASSERT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= sheet.width && y + h <= sheet.height);
        for (int k = 0; k < i; ++k) {
            const auto& o = sprites[size_t(k)];
            bool apart = x + w <= int(o["x"]) || int(o["x"]) + int(o["width"]) <= x || y + h <= int(o["y"]) ||
                         int(o["y"]) + int(o["height"]) <= y;
            EXPECT_TRUE(apart) << "overlaps sprite " << k;
        }
        // A visible glyph that stays inside its own rectangle (no bleeding into a neighbour when sampled).
        EXPECT_GT(MaxAlpha(sheet, x, y, w, h), 240);
        EXPECT_LE(EdgeAlpha(sheet, x, y, w, h), 4);
    }
}

TEST(SplashStamp, AlphaTableIsThePicturesAlphaByColumnThenRowFromTheBottom) {
    Picture splash = LoadPng(GeneratedDir() / "Paint/splash.png");
    nlohmann::json table = ReadJson(GeneratedDir() / "Paint/splash_alphas.json");
    ASSERT_GT(splash.width, 0);
    ASSERT_TRUE(table.is_object());
    const int w = table["width"], h = table["height"];
    // The painter reads index column * W + row, which only addresses every texel of a square stamp.
    ASSERT_EQ(w, h);
    ASSERT_EQ(w, splash.width);
    ASSERT_EQ(h, splash.height);
    const auto& a = table["alphas"];
    ASSERT_EQ(a.size(), size_t(w) * h);
    int full = 0, flippedDiffers = 0;
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            double v = a[size_t(i) * w + j];
            ASSERT_NEAR(v, splash.At(i, h - 1 - j)[3] / 255.0, 1e-9) << "column " << i << " row " << j;
            if (v >= 0.9)
                ++full;
            if (std::abs(v - splash.At(i, j)[3] / 255.0) > 0.05)
                ++flippedDiffers;
        }
    }
    // The stamp is not mirror-symmetric top to bottom, so reading rows the wrong way round is seen.
    EXPECT_GT(flippedDiffers, 20);
    // A solid middle that covers texels fully (alpha 0.9 and up) - some 1500 texels a stamp, so a pot is
    // painted in seconds rather than minutes - and a clear edge so stamps leave no seam.
    EXPECT_GT(full, 1500);
    EXPECT_EQ(EdgeAlpha(splash, 0, 0, w, h), 0);
}

TEST(FadeTexture, BlackBgIsOpaqueBlack) {
    Picture p = LoadPng(GeneratedDir() / "Textures/black_bg.png");
    ASSERT_GT(p.width, 0);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* px = p.At(x, y);
            ASSERT_TRUE(px[0] == 0 && px[1] == 0 && px[2] == 0 && px[3] == 255) << x << "," << y;
        }
    }
}

TEST(Textures, SpritesAndShapesFadeOutBeforeTheirEdges) {
    const char* files[] = {"Textures/particle_dust.png",
                           "Textures/particle_sparkle.png",
                           "Textures/particle_flame.png",
                           "Textures/particle_spray_mist.png",
                           "Textures/particle_glow.png",
                           "Textures/particle_confetti.png",
                           "Textures/light_rays.png",
                           "UI/panel.png",
                           "UI/button_orange.png",
                           "UI/button_round.png",
                           "UI/badge_best_deal.png",
                           "UI/sold_stamp.png",
                           "UI/icon_lock.png",
                           "UI/icon_sold.png",
                           "UI/icon_vibrate.png",
                           "UI/icon_vibrate_off.png",
                           "UI/icon_replay.png",
                           "UI/icon_tap.png",
                           "UI/studio_logo.png",
                           "Icon/icon.png"};
    for (const char* f : files) {
        SCOPED_TRACE(f);
        Picture p = LoadPng(GeneratedDir() / f);
        ASSERT_GT(p.width, 0);
        EXPECT_GT(MaxAlpha(p, 0, 0, p.width, p.height), 127) << "nothing visible";
        EXPECT_LE(EdgeAlpha(p, 0, 0, p.width, p.height), 4) << "cut off at the border";
    }
}

TEST(Textures, BackdropsAreOpaqueAndEachHasItsOwnColour) {
    std::vector<std::array<double, 3>> means;
    for (int i = 0; i < 5; ++i) {
        Picture p = LoadPng(GeneratedDir() / ("Textures/bg_" + std::to_string(i) + ".png"));
        ASSERT_EQ(p.channels, 3);
        std::array<double, 3> m{0, 0, 0};
        for (size_t k = 0; k < p.rgba.size(); k += 4) {
            for (int c = 0; c < 3; ++c)
                m[size_t(c)] += p.rgba[k + size_t(c)];
        }
        for (auto& v : m)
            v /= double(p.rgba.size() / 4);
        for (const auto& other : means) {
            double d = std::abs(m[0] - other[0]) + std::abs(m[1] - other[1]) + std::abs(m[2] - other[2]);
            EXPECT_GT(d, 12.0) << "backdrop " << i << " looks like an earlier one";
        }
        means.push_back(m);
    }
}

}  // namespace
}  // namespace genassets_test
