// Triangles drawn on the processor into a premultiplied layer: coverage, order and sampling.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/SoftTriangles.h"

namespace {

using namespace engine;
using namespace engine::ui;

struct Layer {
    int width, height;
    std::vector<uint8_t> rgba;
    Layer(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    SoftLayer View() { return SoftLayer{0, 0, width, height, rgba.data(), width}; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A quad as two triangles, corners in pixels, texture coordinates over the whole texture.
void AppendQuad(std::vector<QuadVertex>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec4 colour) {
    const Vec3 corners[4] = {Vec3(a, 0.0f), Vec3(b, 0.0f), Vec3(c, 0.0f), Vec3(d, 0.0f)};
    QuadDrawer::AppendQuad(out, corners, Rect(0, 0, 1, 1), colour);
}

// Two triangles that share an edge cover each pixel once: a half-transparent quad, tilted so that its
// diagonal passes through pixel centres, leaves the same value everywhere inside it.
TEST(SoftTrianglesTest, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    auto white = std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255});
    Layer layer(64, 64);
    std::vector<QuadVertex> quad;
    // Corners on pixel centres and the diagonal along them, where a rule for ties matters.
    AppendQuad(quad, {8.5f, 8.5f}, {40.5f, 8.5f}, {40.5f, 40.5f}, {8.5f, 40.5f},
               Vec4(1.0f, 1.0f, 1.0f, 0.5f));
    DrawSoftTriangles(quad, *white, layer.View());
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t a = layer.At(x, y)[3];
            if (a == 0)
                continue;
            ++covered;
            ASSERT_EQ(a, 128) << "pixel " << x << ", " << y;
        }
    EXPECT_EQ(covered, 32 * 32);
}

// Drawn nearest first under what is there, the result is what drawing in order over it gives: a red
// quad over a green one shows red where they overlap, half-transparent blue over both mixes, and a
// layer that is opaque is not drawn into again.
TEST(SoftTrianglesTest, LaterTrianglesLieOverEarlierOnes) {
    auto white = std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255});
    Layer layer(32, 32);
    std::vector<QuadVertex> v;
    AppendQuad(v, {0, 0}, {20, 0}, {20, 20}, {0, 20}, Vec4(0, 1, 0, 1));
    AppendQuad(v, {10, 10}, {30, 10}, {30, 30}, {10, 30}, Vec4(1, 0, 0, 1));
    AppendQuad(v, {5, 5}, {25, 5}, {25, 25}, {5, 25}, Vec4(0, 0, 1, 0.5f));
    DrawSoftTriangles(v, *white, layer.View());
    struct Expect {
        int x, y, r, g, b, a;
    };
    for (const Expect& e : {Expect{2, 2, 0, 255, 0, 255}, Expect{27, 27, 255, 0, 0, 255},
                            Expect{15, 15, 128, 0, 128, 255}, Expect{7, 7, 0, 128, 128, 255}}) {
        const uint8_t* p = layer.At(e.x, e.y);
        EXPECT_NEAR(p[0], e.r, 1) << e.x << ", " << e.y;
        EXPECT_NEAR(p[1], e.g, 1) << e.x << ", " << e.y;
        EXPECT_NEAR(p[2], e.b, 1) << e.x << ", " << e.y;
        EXPECT_NEAR(p[3], e.a, 1) << e.x << ", " << e.y;
    }
    EXPECT_EQ(layer.At(28, 2)[3], 0) << "nothing drawn there";
}

// Bilinear sampling between texel centres, and point sampling, of a two-texel texture stretched over
// 64 pixels; a repeating texture wraps round, a clamped one does not.
TEST(SoftTrianglesTest, SamplesAsTheTextureSays) {
    auto ramp = std::make_shared<Texture2D>(2, 1, Color32{0, 0, 0, 255});
    ramp->SetPixel(1, 0, {255, 0, 0, 255});
    struct Case {
        FilterMode filter;
        WrapMode wrap;
        int at16, at31, at48, at0;  // red at pixels 16, 31, 48 and 0 of a row
    };
    // Pixel 16's centre lies a 64th of a texel past the first texel's centre, pixel 31's a 32nd short of
    // half way, pixel 48's a 64th past the last texel's centre and pixel 0's half way to the texel
    // before the first (the next one past either end is the other end's, when repeating).
    for (const Case& c : {Case{FilterMode::Bilinear, WrapMode::Clamp, 4, 123, 255, 0},
                          Case{FilterMode::Bilinear, WrapMode::Repeat, 4, 123, 251, 123},
                          Case{FilterMode::Point, WrapMode::Clamp, 0, 0, 255, 0}}) {
        ramp->SetFilter(c.filter);
        ramp->SetWrap(c.wrap);
        Layer layer(64, 4);
        std::vector<QuadVertex> v;
        AppendQuad(v, {0, 0}, {64, 0}, {64, 4}, {0, 4}, Vec4(1.0f));
        DrawSoftTriangles(v, *ramp, layer.View());
        EXPECT_NEAR(layer.At(16, 1)[0], c.at16, 2);
        EXPECT_NEAR(layer.At(31, 1)[0], c.at31, 2);
        EXPECT_NEAR(layer.At(48, 1)[0], c.at48, 2);
        EXPECT_NEAR(layer.At(0, 1)[0], c.at0, 2);
    }
}

}  // namespace
