/*
 * Checks the path by which frames drawn offscreen are copied into the window's surface. The first
 * part feeds a numbered frame straight to CopyFrameToSurface and compares each surface pixel,
 * covering row order, pixel formats and clipping. The second runs the real SDL backend on a driver
 * that saves what the window shows as files, so counting and reading those files tells when a
 * frame was shown and what was in it. A finished frame is held back until the next step begins or
 * PresentPending is called.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/SdlBackend.h"
#include "engine/backend/SurfaceCopy.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/FramePresenter.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// A frame whose every pixel differs: red counts columns, green rows (bottom-up), blue is fixed.
std::vector<uint8_t> NumberedFrame(int width, int height) {
    // The colours are bytes, so the numbering stays unique only up to 246 columns and 156 rows.
    // The alpha of 7 is far from opaque, so a copy that blended instead of overwriting would give
    // wrong colours.
    std::vector<uint8_t> frame;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            frame.insert(frame.end(), {uint8_t(10 + x), uint8_t(100 + y), 200, 7});
    }
    return frame;
}

// The surface's pixel at (x, y from the top) as 8-bit red, green, blue.
std::vector<int> SurfaceRgb(SDL_Surface* surface, int x, int y) {
    // Rows are found by the pitch, since a surface may pad them beyond width times pixel size.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    // The formats differ in bytes per pixel, and a three-byte pixel need not be aligned, so just
    // that many bytes are copied into a zeroed value.
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b};
}

}  // namespace

TEST(SurfaceCopyTest, FramesLandUprightInEverySurfaceFormatAndClipToTheSurface) {
    struct Case {
        Uint32 format;
        int surfaceWidth, surfaceHeight;
    };
    // Nine columns leave a tail after the four-pixel steps; the other sizes clip and fall short.
    const Case cases[] = {{SDL_PIXELFORMAT_RGB888, 9, 3}, {SDL_PIXELFORMAT_ARGB8888, 9, 3},
                          {SDL_PIXELFORMAT_RGBA32, 9, 3}, {SDL_PIXELFORMAT_BGR24, 9, 3},
                          {SDL_PIXELFORMAT_RGB888, 6, 2}, {SDL_PIXELFORMAT_RGB888, 12, 5},
                          {SDL_PIXELFORMAT_RGBA32, 12, 5}};
    const int width = 9, height = 3;
    const std::vector<uint8_t> frame = NumberedFrame(width, height);
    // One buffer serves all the cases, so what an earlier format or size left in it must not show
    // up in a later copy.
    std::vector<uint8_t> scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetPixelFormatName(c.format)) + " " + std::to_string(c.surfaceWidth) +
                     " x " + std::to_string(c.surfaceHeight));
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, c.surfaceWidth, c.surfaceHeight, 32, c.format);
        ASSERT_NE(surface, nullptr);
        // The fill marks pixels the copy does not reach: on the 12 x 5 surface, columns 9 to 11
        // and rows 3 and 4 must keep it.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 1, 2, 3));
        CopyFrameToSurface(frame, width, height, *surface, scratch);
        for (int y = 0; y < c.surfaceHeight; ++y) {
            for (int x = 0; x < c.surfaceWidth; ++x) {
                // The frame hangs from the surface's top edge. Row 0 is the frame's last row,
                // green 100 + 2 = 102, even on the surface of height 2, where it is the frame's
                // bottom row that gets cut off.
                const bool reached = x < width && y < height;
                // The surface's top row is the frame's last.
                const std::vector<int> expected = reached
                                                      ? std::vector<int>{10 + x, 100 + (height - 1 - y), 200}
                                                      : std::vector<int>{1, 2, 3};
                ASSERT_EQ(SurfaceRgb(surface, x, y), expected) << "at " << x << ", " << y;
            }
        }
        SDL_FreeSurface(surface);
    }
}

namespace {

// The SDL backend on SDL's offscreen driver with its frames drawn offscreen and copied in; the
// driver writes each frame the window is shown as a BMP file in the working directory.
class CopiedFramesTest : public ::testing::Test {
  protected:
    // The order matters. SDL reads the driver choice when its video part starts, and the copy
    // setting has to be in place for Init, so both come first. The working directory is changed to
    // an emptied one beforehand because the driver writes its files there and the test counts
    // them.
    void SetUp() override {
        Log::SetEchoToStderr(false);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", "1", 1);
        home = std::filesystem::current_path();
        dir = std::filesystem::path(::testing::TempDir()) / "copied-frames";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        Engine::Reset(1);
        Settings::Override("windowCopyFrames", "1");
        BackendConfig config;
        config.headless = false;
        config.width = 60;
        config.height = 80;
        ASSERT_TRUE(backend.Init(config));
        ASSERT_TRUE(SetUpGraphicsDevice(backend));
        RenderPipeline::Install();
    }
    // The graphics device goes before the backend it was set up on, and the working directory is
    // put back for the tests that follow.
    void TearDown() override {
        GraphicsDevice::Shutdown();
        backend.Shutdown();
        Engine::Reset(1);
        Settings::ClearOverrides();
        unsetenv("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES");
        std::filesystem::current_path(home);
    }
    // The frames the window was shown, oldest first.
    std::vector<std::filesystem::path> Shown() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            files.push_back(entry.path());
        // A directory is listed in no particular order, so the result relies on the driver
        // numbering its file names in the order shown.
        std::sort(files.begin(), files.end());
        return files;
    }
    // A shown frame as RGBA8 rows top-down, alpha opaque.
    static std::vector<uint8_t> Pixels(const std::filesystem::path& file) {
        SDL_Surface* loaded = SDL_LoadBMP(file.string().c_str());
        // An unreadable file gives an empty list, which then fails the comparison with a real
        // frame.
        if (!loaded)
            return {};
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        std::vector<uint8_t> pixels;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
            pixels.insert(pixels.end(), row, row + rgba->w * 4);
        }
        SDL_FreeSurface(rgba);
        // The window's surface need not keep alpha, so it is set to opaque to compare only colours
        // with ReadPixels.
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
        return pixels;
    }

    SdlBackend backend;
    std::filesystem::path home, dir;
};

}  // namespace

TEST_F(CopiedFramesTest, TheWindowIsShownEachFinishedFrameOnceJustBeforeTheNextOneDraws) {
    EXPECT_TRUE(backend.CopiesFrames());
    EXPECT_TRUE(backend.HasGraphics());
    EXPECT_EQ(Screen::Width(), 60);
    EXPECT_EQ(Screen::Height(), 80);
    Vec4 colour(1, 0.5f, 0, 1);
    // The colour is captured by reference, so changing the variable between steps makes the second
    // frame differ from the first.
    int pass = RenderPipeline::AddPass(RenderPipeline::kCanvasPass, [&colour] {
        QuadDrawer::DrawRect(Rect(0, 0, 20, 30), nullptr, colour);  // the bottom-left corner
    });
    const size_t before = Shown().size();  // what the window was shown when it opened, if anything
    Engine::Step(1.0 / 60.0);
    EXPECT_EQ(Shown().size(), before) << "the frame waits while the next one's work runs";
    // The pixels are kept now because the next step draws over them.
    const std::vector<uint8_t> first = GraphicsDevice::ReadPixels();
    colour = Vec4(0, 0, 1, 1);
    Engine::Step(1.0 / 60.0);
    // The second step shows the first frame and then draws its own, so one file is added and it
    // must hold the orange frame, not the blue one.
    ASSERT_EQ(Shown().size(), before + 1);
    const std::vector<uint8_t> shown = Pixels(Shown().back());
    EXPECT_EQ(shown, first);
    // Orange in the bottom-left corner of the window, rows counted from its top.
    const uint8_t* corner = &shown[(75 * 60 + 5) * 4];
    EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2]}), (std::vector<int>{255, 128, 0}));
    const uint8_t* top = &shown[(5 * 60 + 5) * 4];
    EXPECT_NE((std::vector<int>{top[0], top[1], top[2]}), (std::vector<int>{255, 128, 0}));

    const std::vector<uint8_t> second = GraphicsDevice::ReadPixels();
    // Presenting by hand shows the waiting blue frame without another step. The second call finds
    // nothing waiting and must add no file.
    GraphicsDevice::PresentPending();
    ASSERT_EQ(Shown().size(), before + 2);
    EXPECT_EQ(Pixels(Shown().back()), second);
    GraphicsDevice::PresentPending();
    EXPECT_EQ(Shown().size(), before + 2) << "a frame is shown once";
    RenderPipeline::RemovePass(pass);
}
