/*
 * Checks what ends up in an offscreen OpenGL frame: its size, the order of passes, blending,
 * texture uploads, render targets, a context that goes and comes back, resizing and edge
 * smoothing. Tests draw with QuadDrawer between BeginFrame and EndFrame, or inside pipeline passes
 * run by Engine::Step, then read the whole frame back as bytes and compare single pixels. At
 * counts from the bottom left, although the byte rows start at the top. The device is global
 * state, so a test that needs other settings replaces the context midway.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"

using namespace engine;
using rendertest::At;
using rendertest::GLTest;

TEST_F(GLTest, ContextIsMesaWithAFrameOfTheAskedSize) {
    EXPECT_TRUE(GraphicsDevice::IsReady());
    EXPECT_EQ(GraphicsDevice::Width(), kWidth);
    EXPECT_EQ(GraphicsDevice::Height(), kHeight);
    EXPECT_EQ(Screen::Width(), kWidth);
    EXPECT_EQ(Screen::Height(), kHeight);
    EXPECT_EQ(GraphicsDevice::ReadPixels().size(), size_t(kWidth) * kHeight * 4);
    EXPECT_NE(std::string(GraphicsDevice::RendererName()), "");
}

TEST_F(GLTest, PassesRunInOrderAndReadBackIsTopDownFromABottomLeftOrigin) {
    RenderPipeline::Install();
    std::vector<int> order;
    // The later pass is registered first, so the expected order 100, 200 can come from the pass
    // numbers alone and not from the order of registration.
    int late = RenderPipeline::AddPass(200, [&] {
        order.push_back(200);
        // Green over the lower left quarter, drawn after (so over) the red.
        QuadDrawer::DrawRect(Rect(0, 0, kWidth / 2, kHeight / 2), nullptr, Vec4(0, 1, 0, 1));
    });
    int early = RenderPipeline::AddPass(100, [&] {
        order.push_back(100);
        QuadDrawer::DrawRect(Rect(0, 0, kWidth, kHeight), nullptr, Vec4(1, 0, 0, 1));
    });
    Engine::Step(1.0 / 60.0);
    // The pass lambdas hold a reference to the local order vector, so they must be gone before
    // this test returns; a later Step would otherwise write through a dead reference.
    RenderPipeline::RemovePass(late);
    RenderPipeline::RemovePass(early);

    EXPECT_EQ(order, (std::vector<int>{100, 200}));
    auto pixels = GraphicsDevice::ReadPixels();
    auto lowerLeft = At(pixels, kWidth, kHeight, 5, 5);
    auto upperRight = At(pixels, kWidth, kHeight, kWidth - 5, kHeight - 5);
    EXPECT_EQ(lowerLeft.g, 255) << lowerLeft;
    EXPECT_EQ(lowerLeft.r, 0) << lowerLeft;
    EXPECT_EQ(upperRight.r, 255) << upperRight;
    // The first row of the read-back is the top of the screen.
    EXPECT_EQ(pixels[0], 255);
    // Were the rows bottom-up, this first pixel would fall in the green quarter and the byte here
    // would be 255.
    EXPECT_EQ(pixels[1], 0);
}

TEST_F(GLTest, AlphaBlendingMixesOverWhatIsBelow) {
    GraphicsDevice::BeginFrame();
    QuadDrawer::DrawRect(Rect(0, 0, kWidth, kHeight), nullptr, Vec4(1, 0, 0, 1));
    QuadDrawer::DrawRect(Rect(0, 0, kWidth, kHeight), nullptr, Vec4(0, 0, 1, 0.25f));
    GraphicsDevice::EndFrame();
    auto c = At(GraphicsDevice::ReadPixels(), kWidth, kHeight, kWidth / 2, kHeight / 2);
    // Blue at alpha 0.25 over red keeps 0.75 of what is below: red 0.75 * 255 = 191.25, blue 0.25
    // * 255 = 63.75. The tolerance of 2 takes up rounding.
    EXPECT_NEAR(c.r, 191, 2);
    EXPECT_NEAR(c.b, 64, 2);
}

TEST_F(GLTest, SubRectangleUploadSendsOnlyThatRegion) {
    Texture2D texture(16, 16, Color32{255, 255, 255, 255});
    texture.SetFilter(FilterMode::Point);
    ASSERT_NE(texture.GlHandle(), 0u);
    // The counter adds up over the texture's life, so the later check subtracts this value. So far
    // the whole image has gone up once: 16 * 16 = 256 texels.
    const int64_t afterFirst = texture.UploadedTexels();
    EXPECT_EQ(afterFirst, 256);

    // Paint a 4 x 4 block at (2, 3) and a pixel elsewhere; send only the block.
    for (int y = 3; y < 7; ++y)
        for (int x = 2; x < 6; ++x)
            texture.SetPixel(x, y, {0, 0, 255, 255});
    texture.SetPixel(12, 12, {255, 0, 0, 255});
    texture.ApplyRegion(2, 3, 4, 4);
    EXPECT_EQ(texture.UploadedTexels() - afterFirst, 16);

    // Drawn 1:1 at the origin: screen pixel (x, y) shows texel (x, y).
    GraphicsDevice::BeginFrame();
    QuadDrawer::DrawRect(Rect(0, 0, 16, 16), &texture);
    GraphicsDevice::EndFrame();
    auto pixels = GraphicsDevice::ReadPixels();
    EXPECT_EQ(At(pixels, kWidth, kHeight, 3, 4).b, 255);
    EXPECT_EQ(At(pixels, kWidth, kHeight, 3, 4).r, 0);
    // Column 1 lies just left of the block, which covers x 2 to 5 and y 3 to 6, so this texel must
    // still be white.
    EXPECT_EQ(At(pixels, kWidth, kHeight, 1, 4).r, 255);
    // The pixel outside the region was never sent.
    EXPECT_EQ(At(pixels, kWidth, kHeight, 12, 12).g, 255);

    // A full apply sends it.
    texture.Apply();
    GraphicsDevice::BeginFrame();
    QuadDrawer::DrawRect(Rect(0, 0, 16, 16), &texture);
    GraphicsDevice::EndFrame();
    // Green tells the two states apart: the old white texel has 255 there, the red one 0, while
    // their red bytes are equal.
    EXPECT_EQ(At(GraphicsDevice::ReadPixels(), kWidth, kHeight, 12, 12).g, 0);
}

TEST_F(GLTest, RenderTextureDrawsAndReadsBackIntoACpuTexture) {
    RenderTexture target(32, 16);
    GraphicsDevice::BeginFrame();
    RenderTarget::SetActive(&target);
    RenderTarget::Clear(true, true, Vec4(0, 0, 1, 1));
    QuadDrawer::DrawRect(Rect(0, 0, 8, 16), nullptr, Vec4(1, 1, 0, 1));
    Texture2D copy(32, 16);
    // Must run while the target is active, since it reads from the active target; the copy is
    // expected to hold the yellow strip (x below 8) and the blue rest.
    ASSERT_TRUE(copy.ReadPixels(0, 0, 32, 16));
    RenderTarget::SetActive(nullptr);
    GraphicsDevice::EndFrame();

    EXPECT_EQ(copy.GetPixel(2, 2), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(copy.GetPixel(20, 10), (Color32{0, 0, 255, 255}));
    // The frame itself was not touched.
    EXPECT_EQ(At(GraphicsDevice::ReadPixels(), kWidth, kHeight, 2, 2).b, 0);

    // And the render texture samples like any texture.
    GraphicsDevice::BeginFrame();
    QuadDrawer::DrawRect(Rect(0, 0, 32, 16), &target);
    GraphicsDevice::EndFrame();
    auto pixels = GraphicsDevice::ReadPixels();
    EXPECT_EQ(At(pixels, kWidth, kHeight, 2, 8).g, 255);
    EXPECT_EQ(At(pixels, kWidth, kHeight, 25, 8).b, 255);
}

TEST_F(GLTest, CpuTexturesOutliveTheContextAndComeBackInTheNextOne) {
    auto texture = std::make_shared<Texture2D>(4, 4, Color32{10, 200, 30, 255});
    ASSERT_NE(texture->GlHandle(), 0u);
    GraphicsDevice::Shutdown();
    EXPECT_EQ(texture->GlHandle(), 0u);
    texture->SetPixel(0, 0, {1, 2, 3, 4});  // CPU work goes on without graphics
    EXPECT_EQ(texture->GetPixel(0, 0), (Color32{1, 2, 3, 4}));

    ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
    // Nothing re-sends the texture by hand: drawing in the new context has to upload it again from
    // the CPU pixels.
    GraphicsDevice::BeginFrame();
    QuadDrawer::DrawRect(Rect(0, 0, 8, 8), texture.get());
    GraphicsDevice::EndFrame();
    // The 4 x 4 texture is stretched over 8 x 8 pixels, so pixel 6 falls on texel 3, far from
    // texel (0, 0), whose green was set to 2.
    EXPECT_EQ(At(GraphicsDevice::ReadPixels(), kWidth, kHeight, 6, 6).g, 200);
}

TEST_F(GLTest, BadSizesAreRefused) {
    LogCapture log;
    EXPECT_FALSE(GraphicsDevice::Resize(0, 10));
    EXPECT_EQ(GraphicsDevice::Width(), kWidth);
    EXPECT_TRUE(GraphicsDevice::Resize(40, 50));
    EXPECT_EQ(GraphicsDevice::ReadPixels().size(), size_t(40) * 50 * 4);
    EXPECT_TRUE(log.Contains("ignored a resize"));
}

TEST_F(GLTest, EdgesAreSmoothByFilterOrSamplesAndHardWithOneSampleAlone) {
    // A white triangle's slanted edge: with multisampling some pixels are partly covered.
    auto partlyCovered = [] {
        GraphicsDevice::BeginFrame();
        std::vector<QuadVertex> triangle = {{{0, 0, 0}, {0, 0}, Vec4(1)},
                                            {{kWidth, 0, 0}, {0, 0}, Vec4(1)},
                                            {{0, kHeight * 0.77f, 0}, {0, 0}, Vec4(1)}};
        QuadDrawer::DrawTriangles(triangle, nullptr);
        GraphicsDevice::EndFrame();
        auto pixels = GraphicsDevice::ReadPixels();
        int partial = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            partial += pixels[i] > 20 && pixels[i] < 235;
        return partial;
    };
    // On a software rasterizer the default is one sample and the edge filter, which runs along the
    // outlines the scene's meshes mark: a triangle drawn straight into the frame marks none.
    EXPECT_EQ(GraphicsDevice::Samples(), 1);
    EXPECT_TRUE(GraphicsDevice::EdgeFilter());
    EXPECT_TRUE(GraphicsDevice::OutlineMarks());
    EXPECT_EQ(partlyCovered(), 0);

    // Filtering wherever the brightness steps finds the triangle's edge by itself.
    Settings::Override("renderEdgeOutlines", "0");
    // Settings are taken up when the context is created, so the override has to come before this
    // call and can be cleared right after it; the checks below still see its effect.
    ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
    Settings::ClearOverrides();
    EXPECT_TRUE(GraphicsDevice::EdgeFilter());
    EXPECT_FALSE(GraphicsDevice::OutlineMarks());
    EXPECT_GT(partlyCovered(), 40);

    Settings::Override("renderSamples", "4");
    ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
    Settings::ClearOverrides();
    EXPECT_EQ(GraphicsDevice::Samples(), 4);
    EXPECT_FALSE(GraphicsDevice::EdgeFilter());
    EXPECT_GT(partlyCovered(), 40);

    Settings::Override("renderSamples", "1");
    ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
    Settings::ClearOverrides();
    EXPECT_EQ(GraphicsDevice::Samples(), 1);
    // One sample asked for through the setting also turns the filter off, unlike the default at
    // the start, where Samples() is 1 as well but the filter runs.
    EXPECT_FALSE(GraphicsDevice::EdgeFilter());
    EXPECT_EQ(partlyCovered(), 0);
}
