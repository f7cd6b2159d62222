/*
 * Checks the SDL window backend together with the graphics device that draws in its GL context.
 * Input tests push events onto SDL's own queue, PumpEvents hands them to the engine, and
 * Engine::Step makes them readable through Input. Drawing tests let Step run the render passes,
 * then compare the window's framebuffer 0 with what the device reads back. The fixture starts the
 * backend before the device and stops them in the opposite order, since the device's GL objects
 * live in the backend's context.
 */
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// The SDL backend on SDL's offscreen video driver: a real window object and GL context, no display.
// These draw in a GL window, as on a GPU (a software rasterizer copies its frames in by default).
class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        // SDL reads this variable when its video part starts, so it has to be set before
        // backend.Init. The final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::Reset(1);
        // Set before Init and before the device starts, so that frames are drawn in the GL window,
        // whose framebuffer 0 the pixel tests read.
        Settings::Override("windowCopyFrames", "0");
        BackendConfig config;
        config.headless = false;
        config.width = 180;
        config.height = 320;
        // A failed ASSERT here skips the test body, but gtest still runs TearDown.
        ASSERT_TRUE(backend.Init(config));
        // As the runner does: the device on the window's context, once the backend made it.
        ASSERT_TRUE(GraphicsDevice::InitForContext(Screen::Width(), Screen::Height(), true));
        backend.SetResizeHandler([](int w, int h) { GraphicsDevice::Resize(w, h); });
        // The listener holds this, so TearDown has to remove it before the fixture is destroyed.
        pauseListener = Application::AddPauseListener([this](bool paused) { pauses.push_back(paused); });
    }
    void TearDown() override {
        Application::RemovePauseListener(pauseListener);
        // Comes before backend.Shutdown because releasing GL objects needs their context to be
        // alive.
        GraphicsDevice::Shutdown();
        backend.Shutdown();
        Engine::Reset(1);
        Settings::ClearOverrides();
    }
    // SDL_PushEvent copies the event into its queue, so the address of a parameter is enough.
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    void PushWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Push(e);
    }
    // The position is in SDL's window coordinates, with y counted down from the top edge.
    SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    SdlBackend backend;
    // Holds one entry for each call of the listener, in order, so a repeated pause would show up
    // as a second true.
    std::vector<bool> pauses;
    int pauseListener = 0;
};

}  // namespace

TEST_F(SdlBackendTest, WindowHasGraphicsAndTheScreenSize) {
    EXPECT_TRUE(backend.HasWindow());
    EXPECT_TRUE(backend.HasGraphics());
    EXPECT_FALSE(backend.CopiesFrames());
    EXPECT_TRUE(GraphicsDevice::IsReady());
    EXPECT_EQ(Screen::Width(), 180);
    EXPECT_EQ(Screen::Height(), 320);
    EXPECT_FALSE(backend.DefaultDataDirectory().empty());
}

TEST_F(SdlBackendTest, LeftMouseDrivesPointerZeroFromTheBottomLeft) {
    // SDL's y of 20 from the top becomes 320 - 20 = 300 from the bottom. The right button goes
    // down later at (5, 5), so a backend that followed it would report x as 5 and fail the check
    // on 30.
    Push(Button(SDL_MOUSEBUTTONDOWN, 30, 20));
    Push(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));  // other buttons are not the pointer
    ASSERT_TRUE(backend.PumpEvents());
    Engine::Step(1.0 / 60.0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::MousePosition().x, 30.0f);
    EXPECT_FLOAT_EQ(Input::MousePosition().y, 300.0f);

    // The release carries its own position, and the pointer moves with it: 320 - 300 = 20.
    Push(Button(SDL_MOUSEBUTTONUP, 40, 300));
    backend.PumpEvents();
    Engine::Step(1.0 / 60.0);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FLOAT_EQ(Input::MousePosition().y, 20.0f);
}

TEST_F(SdlBackendTest, FirstTouchIsThePointerAndASecondIsIgnored) {
    // SDL gives finger positions as fractions of the window, from 0 to 1, again with y downwards.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    // Finger 7 lands at x = 0.5 * 180 = 90 and y = (1 - 0.25) * 320 = 240. Finger 8 then lands and
    // moves in the same pump; following it would put x at 0.2 * 180 = 36.
    Push(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    Push(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    Push(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    backend.PumpEvents();
    Engine::Step(1.0 / 60.0);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::MousePosition().x, 90.0f);
    EXPECT_FLOAT_EQ(Input::MousePosition().y, 240.0f);

    // Fingers are told apart by id, so the release of 8 must leave the press that 7 began.
    Push(finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
    backend.PumpEvents();
    Engine::Step(1.0 / 60.0);
    EXPECT_TRUE(Input::GetMouseButton(0)) << "lifting the second finger does not end the first touch";
    Push(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    backend.PumpEvents();
    Engine::Step(1.0 / 60.0);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlBackendTest, EscapeIsTheBackKeyAndRepeatsAreNotPresses) {
    // Value initialisation leaves repeat at 0, which makes the first event a real press.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    backend.PumpEvents();
    Engine::Step(1.0 / 60.0);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The same key is sent again as an auto-repeat with no release between. The press seen in the
    // step before has run out by now, and the repeat must not start another.
    key.key.repeat = 1;
    Push(key);
    backend.PumpEvents();
    Engine::Step(1.0 / 60.0);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(SdlBackendTest, FocusAndMinimisingPauseOnceAndResume) {
    // Both events mean the same loss and reach one pump, yet the listener may hear a single true.
    // The two events for coming back must likewise give a single false.
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    backend.PumpEvents();
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend.PumpEvents();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(SdlBackendTest, CloseRequestEndsThePump) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(backend.PumpEvents());
}

TEST_F(SdlBackendTest, TheWindowShowsTheSameFrameAsTheReadBack) {
    RenderPipeline::Install();
    // The rectangle covers the lower left corner, x 0 to 89 and y 0 to 99. Pixel 0 of a bottom-up
    // read back therefore lies inside it, with green at 0.5 * 255 = 127.5, stored as 128.
    int pass = RenderPipeline::AddPass(RenderPipeline::kCanvasPass, [] {
        QuadDrawer::DrawRect(Rect(0, 0, 90, 100), nullptr, Vec4(1, 0.5f, 0, 1));
    });
    Engine::Step(1.0 / 60.0);
    RenderPipeline::RemovePass(pass);
    const std::vector<uint8_t> frame = GraphicsDevice::ReadPixelsBottomUp(0, 0, 180, 320);
    // What was copied into the window's own framebuffer before the swap.
    std::vector<uint8_t> window(frame.size());
    // Framebuffer 0 is the window's own. It is read before Present, because a swap leaves the back
    // buffer's contents undefined.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, 180, 320, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    // Puts the device's own binding back after the direct GL calls above.
    GraphicsDevice::BindFrameTarget();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(window, frame);
    EXPECT_EQ(frame[0], 255);
    EXPECT_EQ(frame[1], 128);
    backend.Present();
}

TEST_F(SdlBackendTest, EachFrameIsShownOnceJustBeforeTheNextOneDraws) {
    // As the runner wires it: the window's frame is swapped by the graphics device. The swap sees
    // the finished frame in the window's framebuffer (what reaches the screen), not the next one.
    RenderPipeline::Install();
    // The pass takes this by reference, so changing it between steps changes the colour of the
    // next frame drawn.
    Vec4 colour(1, 0, 0, 1);
    int pass = RenderPipeline::AddPass(RenderPipeline::kCanvasPass, [&colour] {
        QuadDrawer::DrawRect(Rect(0, 0, 180, 320), nullptr, colour);
    });
    std::vector<std::vector<uint8_t>> shown;
    // Samples the centre pixel before swapping, while the back buffer still holds the finished
    // frame.
    GraphicsDevice::SetPresenter([&] {
        std::vector<uint8_t> pixel(4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(90, 160, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        shown.push_back(pixel);
        backend.Present();
    });
    Engine::Step(1.0 / 60.0);
    EXPECT_TRUE(shown.empty()) << "the frame waits while the next one's work runs";
    EXPECT_TRUE(GraphicsDevice::FramePending());
    // The colour is already blue when the second step begins, so a red sample proves that the swap
    // came before the new drawing.
    colour = Vec4(0, 0, 1, 1);
    Engine::Step(1.0 / 60.0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<uint8_t>{255, 0, 0, 255}));
    // Shows the blue frame without another step; the call after it finds nothing pending and must
    // not reach the presenter.
    GraphicsDevice::PresentPending();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], (std::vector<uint8_t>{0, 0, 255, 255}));
    GraphicsDevice::PresentPending();
    EXPECT_EQ(shown.size(), 2u) << "a frame is shown once";
    EXPECT_FALSE(GraphicsDevice::FramePending());
    RenderPipeline::RemovePass(pass);
    // The presenter refers to locals of this test, so it is taken out before they go.
    GraphicsDevice::SetPresenter(nullptr);
}

TEST_F(SdlBackendTest, TheWindowShowsTheSceneInFrontOfWhatIsBehindItAtEverySmoothing) {
    // A red ball in front of a blue wall that is drawn after it (opaque things draw near to far):
    // the ball shows only if the scene's depth test works wherever it is drawn (the window's own
    // framebuffer at one sample without the filter, the device's framebuffers otherwise).
    RenderPipeline::Install();
    auto unlit = [](const Vec4& colour) {
        auto m = std::make_shared<Material>("Potwise/Unlit");
        m->SetColor(colour);
        return m;
    };
    // The empty entry leaves renderSamples at its default; the others force one and four samples.
    for (const char* samples : {"", "1", "4"}) {
        SCOPED_TRACE(std::string("renderSamples ") + samples);
        if (*samples)
            Settings::Override("renderSamples", samples);
        // The device starts anew while the override is in place. Clearing the overrides afterwards
        // also drops windowCopyFrames, which is why that one is set again.
        ASSERT_TRUE(GraphicsDevice::InitForContext(Screen::Width(), Screen::Height(), true));
        Settings::ClearOverrides();
        Settings::Override("windowCopyFrames", "0");
        GameObject* eye = GameObject::Create("Camera");
        eye->GetTransform()->SetPosition({0, 0, -5});
        auto* camera = eye->AddComponent<Camera>();
        camera->m_backgroundColor = Vec4(0, 0, 0, 1);
        camera->m_isMain = true;
        GameObject* ball = GameObject::Create("Ball");
        ball->AddComponent<MeshFilter>()->m_mesh = Mesh::Sphere(1.0f);
        ball->AddComponent<MeshRenderer>()->SetSharedMaterial(unlit(Vec4(1, 0, 0, 1)));
        GameObject* wall = GameObject::Create("Wall");
        wall->GetTransform()->SetPosition({0, 0, 2});
        wall->AddComponent<MeshFilter>()->m_mesh = Mesh::Quad(8.0f);
        wall->AddComponent<MeshRenderer>()->SetSharedMaterial(unlit(Vec4(0, 0, 1, 1)));
        Engine::Step(1.0 / 60.0);

        std::vector<uint8_t> window(180 * 320 * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, 180, 320, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
        GraphicsDevice::BindFrameTarget();
        EXPECT_EQ(window, GraphicsDevice::ReadPixelsBottomUp(0, 0, 180, 320));
        // Four bytes a pixel and 180 pixels a row: row 160, column 90 starts at byte (28800 + 90)
        // * 4 = 115560. Column 5 of the same row lies beside the ball, where the wall shows.
        const uint8_t* centre = &window[(160 * 180 + 90) * 4];
        const uint8_t* side = &window[(160 * 180 + 5) * 4];
        EXPECT_EQ((std::vector<int>{centre[0], centre[1], centre[2]}), (std::vector<int>{255, 0, 0}));
        EXPECT_EQ((std::vector<int>{side[0], side[1], side[2]}), (std::vector<int>{0, 0, 255}));
        backend.Present();
        // Every round makes its own camera, ball and wall, so the engine is reset between rounds.
        Engine::Reset(1);
    }
}
