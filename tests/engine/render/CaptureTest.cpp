/*
 * Checks that rendered frames can be saved as PNG files or copied into textures. A temporary
 * canvas pass draws a known rectangle, Engine::Step renders it, and the result is read back and
 * compared pixel by pixel. A PNG request only queues work: the file and the callback come with a
 * later step, so the order is request, step, then look. Without a graphics device the request must
 * still end, with a failure passed to the callback.
 */
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <unistd.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Capture.h"
#include "engine/render/ImageFile.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"

using namespace engine;
using rendertest::GLTest;

TEST_F(GLTest, PngOfTheNextFrameHasTheFrameSizeAndItsPixels) {
    testsupport::TempDir temp;
    const auto dir = temp.Path();
    int pass = RenderPipeline::AddPass(RenderPipeline::kCanvasPass, [] {
        QuadDrawer::DrawRect(Rect(0, kHeight / 2, kWidth, kHeight / 2), nullptr, Vec4(1, 0, 0, 1));
    });
    int calls = 0;
    bool okSeen = false;
    // The callback writes to locals by reference, so it has to fire while they are in scope,
    // during the steps below. The second step is there to show that a finished request does not
    // fire again.
    Capture::RequestPNG(dir / "shot.png", [&](bool ok, const std::filesystem::path&) {
        ++calls;
        okSeen = ok;
    });
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png")) << "written with the next frame, not before";
    Engine::Step(1.0 / 60.0);
    Engine::Step(1.0 / 60.0);
    RenderPipeline::RemovePass(pass);

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(okSeen);
    auto image = ImageFile::Load(dir / "shot.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, kWidth);
    EXPECT_EQ(image->height, kHeight);
    // The top half is red: the file's first row is the top of the screen.
    EXPECT_EQ(image->rgba[0], 255);
    EXPECT_EQ(image->rgba.back() - 0, 255);  // alpha of the last (bottom) pixel
    // This is the red channel of the last pixel, four bytes from the end, which lies in the half
    // left undrawn.
    EXPECT_EQ(image->rgba[image->rgba.size() - 4], 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));
}

TEST_F(GLTest, ScreenRectangleIntoATexture) {
    int pass = RenderPipeline::AddPass(RenderPipeline::kCanvasPass, [] {
        QuadDrawer::DrawRect(Rect(10, 20, 5, 5), nullptr, Vec4(0, 1, 0, 1));
    });
    Engine::Step(1.0 / 60.0);
    RenderPipeline::RemovePass(pass);
    // Fractional sizes are cut down, not rounded: 10.7 by 10.2 gives 10 by 10.
    auto texture = Capture::ScreenRect(Rect(8, 18, 10.7f, 10.2f));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 10);
    EXPECT_EQ(texture->Height(), 10);
    // Counted from the corner (8, 18), pixel (3, 3) falls inside the green square that starts at
    // (10, 20), and pixel (0, 0) lies outside it.
    EXPECT_EQ(texture->GetPixel(3, 3), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(texture->GetPixel(0, 0), (Color32{0, 0, 0, 255}));
}

TEST_F(GLTest, WithoutGraphicsACaptureFailsAtTheEndOfTheFrame) {
    GraphicsDevice::Shutdown();
    testsupport::TempDir temp;
    const auto dir = temp.Path();
    LogCapture log;
    // Both flags start at the opposite of what is expected, so only a call that reports failure
    // can satisfy the checks.
    bool called = false, ok = true;
    Capture::RequestPNG(dir / "shot.png", [&](bool success, const std::filesystem::path&) {
        called = true;
        ok = success;
    });
    Engine::Step(1.0 / 60.0);
    EXPECT_TRUE(called);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
    EXPECT_TRUE(log.Contains("renders no frames"));
    EXPECT_EQ(Capture::PendingRequests(), 0);
}
