#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

using engine::Color32;
using engine::Texture2D;

// The paint layer and every colour conversion round through Channel; it must round as lround does,
// half away from zero, on every value, the halves and their float neighbours included.
TEST(TexelTest, ChannelRoundsLikeLroundOnEveryValue) {
    for (int k = 0; k <= 255 * 64; ++k) {
        const float exact = static_cast<float>(k) / (255.0f * 64.0f);
        for (float v : {exact, std::nextafter(exact, 0.0f), std::nextafter(exact, 1.0f)}) {
            const long expected = std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f);
            ASSERT_EQ(Color32::Channel(v), expected) << "at " << v;
        }
    }
    for (int k = 0; k < 255; ++k) {
        const float half = (static_cast<float>(k) + 0.5f) / 255.0f;
        EXPECT_EQ(Color32::Channel(half), std::lround(half * 255.0f)) << "half past " << k;
    }
    EXPECT_EQ(Color32::Channel(-3.0f), 0);
    EXPECT_EQ(Color32::Channel(7.0f), 255);
}

TEST(TexelTest, FillAndTheFillingConstructorSetEveryTexel) {
    const Color32 orange{250, 120, 10, 200};
    Texture2D filled(5, 3, orange);
    Texture2D cleared(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(filled.GetPixel(x, y), orange);
            EXPECT_EQ(cleared.GetPixel(x, y), Color32{});
        }
    }
    cleared.Fill({1, 2, 3, 4});
    EXPECT_EQ(cleared.GetPixel(4, 2), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(cleared.GetPixel(0, 0), (Color32{1, 2, 3, 4}));
}
