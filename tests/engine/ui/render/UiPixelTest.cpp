// UI drawn on real GL (Mesa's software rasterizer, headless): fills, labels, rich-text sprites and
// button feedback, checked by counting pixels of the frame.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/HeldFrame.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichSpriteSheet.h"
#include "engine/ui/SoftLayerPass.h"
#include "engine/ui/SoftTriangles.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIFactory.h"

namespace {

using namespace engine;
using namespace engine::ui;
using engine::ui::Image;

struct Px {
    int r, g, b, a;
};

// A 360 x 640 frame: half the reference resolution, so the canvas scaler halves every size.
class UiPixelTest : public ::testing::Test {
  protected:
    static constexpr int kW = 360;
    static constexpr int kH = 640;

    void SetUp() override {
        Log::SetEchoToStderr(false);
        ASSERT_TRUE(GraphicsDevice::InitHeadless(kW, kH)) << "no offscreen GL context";
        Engine::Reset(1);
        RenderPipeline::Install();
        canvas = UIFactory::CreateCanvas("Canvas");
    }
    void TearDown() override {
        Engine::Reset(1);
        GraphicsDevice::Shutdown();
    }

    // Steps one frame and keeps its pixels (rows top-down) and a PNG for a look by eye.
    void Render(const std::string& name) {
        Engine::Step(1.0 / 60.0);
        pixels = GraphicsDevice::ReadPixels();
        std::filesystem::path dir = std::filesystem::path(POTWISE_BIN_DIR) / "render-test-images";
        std::filesystem::create_directories(dir);
        ImageFile::WritePNG(dir / ("ui_" + name + ".png"), pixels.data(), kW, kH, 4);
    }
    Px At(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(kH - 1 - y) * kW + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels in a screen rectangle (pixels from the bottom-left) that pass a test.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Px)>& test) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kH, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(kW, x1); ++x)
                n += test(At(x, y)) ? 1 : 0;
        }
        return n;
    }
    static bool Bright(Px p) { return p.r > 128 && p.g > 128 && p.b > 128; }
    // A canvas drawn by a camera that clears to the background, 5 units in front of it.
    static Canvas* CameraCanvas(const Vec4& background) {
        auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->m_clearFlags = CameraClearFlags::SolidColor;
        camera->m_backgroundColor = background;
        Canvas* world = UIFactory::CreateCanvas("CameraCanvas", 0);
        world->SetRenderMode(RenderMode::ScreenSpaceCamera);
        world->SetWorldCamera(camera);
        world->SetPlaneDistance(5.0f);
        return world;
    }

    Canvas* canvas = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_F(UiPixelTest, FilledImagesCoverTheirShareOfPixels) {
    // 400 x 200 units = 200 x 100 pixels, centred; filled 40 % from the left.
    Image* bar =
        UIFactory::CreateImage(canvas->GetGameObject(), "Bar", Vec2(0.5f), Vec2(0, 200), Vec2(400, 200));
    bar->SetType(Image::Type::Filled);
    bar->SetFillAmount(0.4f);
    // A square dial a quarter filled from the top, clockwise.
    Image* dial =
        UIFactory::CreateImage(canvas->GetGameObject(), "Dial", Vec2(0.5f), Vec2(0, -300), Vec2(200, 200));
    dial->SetType(Image::Type::Filled);
    dial->SetFillMethod(Image::FillMethod::Radial360);
    dial->SetFillOrigin(2);
    dial->SetFillAmount(0.25f);
    Render("fill");

    // Bar: pixels x 80..280, y 370..470.
    int barLit = Count(80, 370, 280, 470, Bright);
    EXPECT_NEAR(barLit / 20000.0, 0.4, 0.01);
    EXPECT_EQ(Count(161, 370, 280, 470, Bright), 0);  // the unfilled part stays dark
    EXPECT_TRUE(Bright(At(90, 420)));
    // Dial: pixels x 130..230, y 120..220; the quarter from twelve to three o'clock.
    int dialLit = Count(130, 120, 230, 220, Bright);
    EXPECT_NEAR(dialLit / 10000.0, 0.25, 0.01);
    EXPECT_TRUE(Bright(At(200, 200)));   // upper right
    EXPECT_FALSE(Bright(At(160, 200)));  // upper left
    EXPECT_FALSE(Bright(At(200, 140)));  // lower right
    // Nothing else on the screen.
    EXPECT_EQ(Count(0, 0, kW, kH, Bright), barLit + dialLit);
}

TEST_F(UiPixelTest, LabelPixelsAppearInsideItsRectangleOnly) {
    Label* label = UIFactory::CreateLabel(canvas->GetGameObject(), "Title", Vec2(0.5f), Vec2(0, 300),
                                          Vec2(600, 160), "Potwise 3D", 72.0f);
    RichLabel* small =
        UIFactory::CreateRichLabel(canvas->GetGameObject(), "Caption", Vec2(0.5f), Vec2(0, -100),
                                   Vec2(600, 200), "<size=20>Level\n</size>12", 64.0f);
    small->SetFontName(Fonts::kPlain);
    Render("labels");

    // Title: pixels x 30..330, y 430..510.
    int titleInk = Count(30, 430, 330, 510, Bright);
    EXPECT_GT(titleInk, 1500);
    EXPECT_LT(titleInk, 300 * 80 / 2);
    // Caption: pixels x 30..330, y 220..320, the small word line above the large number.
    int upper = Count(30, 280, 330, 320, Bright);
    int lower = Count(30, 220, 330, 280, Bright);
    EXPECT_GT(upper, 20);
    EXPECT_GT(lower, upper);
    EXPECT_EQ(Count(0, 0, kW, kH, Bright), titleInk + upper + lower);
    // Text follows its colour.
    label->SetColor(Vec4(1, 0, 0, 1));
    Render("labels_red");
    EXPECT_EQ(Count(30, 430, 330, 510, Bright), 0);
    EXPECT_GT(Count(30, 430, 330, 510, [](Px p) { return p.r > 128 && p.g < 60; }), 1500);
}

TEST_F(UiPixelTest, RichTextSpritesDrawFromTheSheet) {
    RichLabel* price = UIFactory::CreateRichLabel(canvas->GetGameObject(), "Price", Vec2(0.5f), Vec2(0.0f),
                                                  Vec2(600, 200), "120<sprite=0>", 96.0f);
    price->SetColor(Vec4(1.0f));
    Render("sprite");
    const TextLayoutResult& layout = price->Layout();
    ASSERT_EQ(layout.glyphs.size(), 4u);
    const UIRect coin = layout.glyphs[3].rect;  // canvas units around the label's centre
    // To pixels: the label's centre is the screen's centre, half scale.
    auto px = [](float x, float y) { return Vec2(180 + x * 0.5f, 320 + y * 0.5f); };
    Vec2 c0 = px(coin.min.x, coin.min.y), c1 = px(coin.max.x, coin.max.y);
    auto gold = [](Px p) { return p.r > 180 && p.g > 110 && p.b < 110; };
    int coinPixels = Count(int(c0.x), int(c0.y), int(c1.x), int(c1.y), gold);
    EXPECT_GT(coinPixels, int((c1.x - c0.x) * (c1.y - c0.y) * 0.25f));
    // The digits are white, not gold.
    EXPECT_EQ(Count(0, 0, int(c0.x) - 1, kH, gold), 0);
}

TEST_F(UiPixelTest, HeldButtonLooksPressed) {
    Button* button = UIFactory::CreateButton(canvas->GetGameObject(), "Play", Vec2(0.5f), Vec2(0.0f),
                                             Vec2(300, 120), Vec4(0.2f, 0.7f, 0.3f, 1.0f), "PLAY", 48.0f);
    Render("button_up");
    Px up = At(110, 300);  // inside the button, off the caption
    int upArea = Count(0, 0, kW, kH, [](Px p) { return p.g > 60; });
    auto captionWidth = [&] {
        int left = kW, right = -1;
        for (int y = 280; y < 360; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (Bright(At(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right - left;
    };
    int upCaption = captionWidth();
    ASSERT_GT(upCaption, 30);
    InputEvent down;
    down.type = InputEvent::Type::PointerDown;
    down.x = 180;
    down.y = 320;
    Input::QueueEvent(down);
    Render("button_down");
    ASSERT_TRUE(button->IsPressed());
    Px pressed = At(110, 300);
    EXPECT_LT(pressed.g, up.g - 20) << "darker while held";
    EXPECT_LT(Count(0, 0, kW, kH, [](Px p) { return p.g > 60; }), upArea) << "smaller while held";
    EXPECT_LT(captionWidth(), upCaption) << "the caption shrinks with its button";
}

TEST_F(UiPixelTest, CameraCanvasDrawsWhereItsCameraSeesIt) {
    Canvas* world = CameraCanvas(Vec4(0, 0, 0, 1));
    // The upper-right quarter of the screen, in red.
    UIFactory::CreateImage(world->GetGameObject(), "Quarter", Vec2(1.0f), Vec2(-180, -320), Vec2(360, 640),
                           Vec4(1, 0, 0, 1));
    Render("camera_canvas");
    auto red = [](Px p) { return p.r > 200 && p.g < 40; };
    EXPECT_GT(Count(181, 321, kW, kH, red), 179 * 319 * 0.98);
    EXPECT_EQ(Count(0, 0, 178, kH, red), 0);
    EXPECT_EQ(Count(0, 0, kW, 318, red), 0);
}

}  // namespace

// A round sprite drawn through its outline leaves the pixels drawing its whole rectangle would.
TEST_F(UiPixelTest, ARoundSpriteShowsAsDrawnWhole) {
    auto disc = [](bool cornerShows) {
        auto t = std::make_shared<Texture2D>(64, 64, Color32{255, 255, 255, 0});
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
                const float alpha = std::clamp(26.5f - d, 0.0f, 1.0f);
                t->SetPixel(x, y, {255, 220, 90, static_cast<uint8_t>(alpha * 255.0f)});
            }
        if (cornerShows) {  // too little to see, enough to make the outline the whole rectangle
            for (int corner : {0, 63})
                for (int other : {0, 63})
                    t->SetPixel(corner, other, {255, 220, 90, 1});
        }
        return Sprite::FromTexture(t);
    };
    ui::Image* coin =
        UIFactory::CreateImage(canvas->GetGameObject(), "Coin", Vec2(0.5f), Vec2(10, 20), Vec2(150, 150));
    coin->GetTransform()->SetLocalEulerAngles(Vec3(0, 0, 30));
    coin->SetSprite(disc(false));
    ASSERT_FALSE(coin->GetSprite()->Outline().empty());
    Render("round_sprite");
    const std::vector<uint8_t> outlined = pixels;
    coin->SetSprite(disc(true));
    ASSERT_TRUE(coin->GetSprite()->Outline().empty());
    Render("round_sprite_whole");
    int worst = 0, lit = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        worst = std::max(worst, std::abs(int(pixels[i]) - int(outlined[i])));
        lit += i % 4 == 0 && outlined[i] > 128;
    }
    EXPECT_LE(worst, 2);
    EXPECT_GT(lit, 2500) << "the coin is there to see";
}

namespace {

// A disc with stripes across it (a texture coordinate off by a fraction shows), its edge a texel
// soft, over a faint shadow.
std::shared_ptr<Sprite> StripedCoin() {
    auto t = std::make_shared<Texture2D>(64, 64, Color32{255, 255, 255, 0});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
            const float alpha = std::clamp(26.5f - d, 0.0f, 1.0f);
            const bool stripe = (x + y) / 3 % 2 == 0;
            t->SetPixel(
                x, y, {255, uint8_t(stripe ? 60 : 210), uint8_t(stripe ? 20 : 90), uint8_t(alpha * 255.0f)});
            if (alpha == 0.0f && y < 32 && d < 30.0f)
                t->SetPixel(x, y, {0, 0, 0, 40});
        }
    return Sprite::FromTexture(t);
}

}  // namespace

// A pile of coins tilted in depth, some of them tinted and translucent, drawn on the processor into a
// layer laid over the frame, is the picture the GPU draws, to within a few display levels.
TEST_F(UiPixelTest, APileOfCoinsDrawnOnTheProcessorLooksAsTheGpuDrawsIt) {
    Canvas* world = CameraCanvas(Vec4(0.1f, 0.2f, 0.3f, 1));
    auto coin = StripedCoin();
    for (int i = 0; i < 40; ++i) {
        // Taller than wide, so that the layer it is drawn into is too.
        const Vec2 at(std::sin(i * 1.7f) * 130.0f, std::cos(i * 2.3f) * 250.0f);
        ui::Image* c = UIFactory::CreateImage(world->GetGameObject(), "Coin", Vec2(0.5f), at, Vec2(180, 180));
        c->SetSprite(coin);
        c->GetTransform()->SetLocalEulerAngles(Vec3(i * 23 % 70, i * 37 % 80 - 40, i * 53 % 360));
        if (i % 7 == 3)
            c->SetColor(Vec4(0.6f, 1.0f, 0.8f, 0.6f));
    }
    Settings::Override("renderUiSoftLayer", "1");
    Render("soft_coins");
    EXPECT_EQ(SoftLayerPass::TakeLayersDrawn(), 1) << "the pile went through a layer";
    const std::vector<uint8_t> soft = pixels;
    Settings::Override("renderUiSoftLayer", "0");
    Render("soft_coins_gpu");
    Settings::ClearOverrides();
    EXPECT_EQ(SoftLayerPass::TakeLayersDrawn(), 0);
    int worst = 0, off = 0, coinPixels = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        int most = 0;
        for (size_t k = 0; k < 3; ++k)
            most = std::max(most, std::abs(int(pixels[i + k]) - int(soft[i + k])));
        worst = std::max(worst, most);
        off += most > 3;
        coinPixels += pixels[i] > 200 && pixels[i + 2] < 120;
    }
    EXPECT_LE(off, 20) << "pixels off by more than 3 levels; the worst by " << worst;
    EXPECT_GT(coinPixels, 20000) << "the coins are there to see";
}

namespace {

// The rectangle of pixels (from the bottom-left) a frame of kW x kH shows anything in.
struct Covered {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
Covered CoveredIn(const std::vector<uint8_t>& bottomUp, int width, int height) {
    Covered c;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (bottomUp[(static_cast<size_t>(y) * width + x) * 4] > 0) {
                c.x0 = std::min(c.x0, x);
                c.y0 = std::min(c.y0, y);
                c.x1 = std::max(c.x1, x + 1);
                c.y1 = std::max(c.y1, y + 1);
            }
    return c;
}

}  // namespace

// A quad whose edges run through pixel centres (as a label's glyphs often do) covers on the processor
// the pixels the GPU covers: the same columns and rows, in both windings.
TEST_F(UiPixelTest, QuadsOnPixelCentresCoverWhatTheGpuCovers) {
    auto white = std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255});
    for (bool clockwise : {false, true}) {
        std::vector<QuadVertex> quad;
        const Vec3 ccw[4] = {{10.5f, 10.5f, 0}, {20.5f, 10.5f, 0}, {20.5f, 30.5f, 0}, {10.5f, 30.5f, 0}};
        const Vec3 cw[4] = {ccw[0], ccw[3], ccw[2], ccw[1]};
        QuadDrawer::AppendQuad(quad, clockwise ? cw : ccw, Rect(0, 0, 1, 1), Vec4(1.0f));
        GraphicsDevice::BeginFrame();
        GraphicsDevice::BindFrameTarget();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        QuadDrawer::DrawTriangles(quad, white.get());
        const std::vector<uint8_t> gpu = GraphicsDevice::ReadPixelsBottomUp(0, 0, kW, kH);
        std::vector<uint8_t> soft(static_cast<size_t>(kW) * kH * 4, 0);
        DrawSoftTrianglesOver(quad, *white, SoftLayer{0, 0, kW, kH, soft.data(), kW});
        const Covered g = CoveredIn(gpu, kW, kH), s = CoveredIn(soft, kW, kH);
        EXPECT_EQ(s.x0, g.x0) << clockwise;
        EXPECT_EQ(s.x1, g.x1) << clockwise;
        EXPECT_EQ(s.y0, g.y0) << clockwise;
        EXPECT_EQ(s.y1, g.y1) << clockwise;
        EXPECT_EQ(g.x1 - g.x0, 10);
        EXPECT_EQ(g.y1 - g.y0, 20);
    }
}

// A frame held on the processor (as the selling screen's is, its view put together there) gets the
// UI drawn over it there too: a sliced panel with soft corners, a label, a translucent tinted image and
// a pile of coins come out as the GPU draws them over the same picture, to within a few levels.
TEST_F(UiPixelTest, UiOverAFrameHeldOnTheProcessorLooksAsTheGpuDrawsIt) {
    auto coin = StripedCoin();
    auto panel = Sprite::FromTexture(coin->Texture(), Vec4(20, 20, 20, 20));
    ui::Image* back = UIFactory::CreateImage(canvas->GetGameObject(), "Panel", Vec2(0.5f), Vec2(0, -300),
                                             Vec2(620, 420), Vec4(1.0f), panel);
    back->SetType(ui::Image::Type::Sliced);
    UIFactory::CreateLabel(canvas->GetGameObject(), "Title", Vec2(0.5f), Vec2(3, 401), Vec2(600, 160),
                           "Sell your pot!", 61.0f)
        ->SetColor(Vec4(0.35f, 0.2f, 0.1f, 1.0f));
    UIFactory::CreateImage(canvas->GetGameObject(), "Veil", Vec2(0.5f), Vec2(-100, 100), Vec2(300, 200),
                           Vec4(0.2f, 0.4f, 1.0f, 0.5f), coin);
    for (int i = 0; i < 40; ++i) {
        const Vec2 at(std::sin(i * 1.7f) * 200.0f, std::cos(i * 2.3f) * 300.0f);
        ui::Image* c =
            UIFactory::CreateImage(canvas->GetGameObject(), "Coin", Vec2(0.5f), at, Vec2(150, 150));
        c->SetSprite(coin);
        c->GetTransform()->SetLocalEulerAngles(Vec3(0, 0, i * 53 % 360));
    }
    // The picture under the UI: a gradient, half transparent at the top.
    std::vector<uint8_t> picture(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &picture[(static_cast<size_t>(y) * kW + x) * 4];
            p[0] = uint8_t(x * 255 / kW), p[1] = uint8_t(y * 255 / kH), p[2] = 90,
            p[3] = y > kH / 2 ? 128 : 255;
        }
    bool keepHeld = true, held = false;
    const int pass = RenderPipeline::AddPass(RenderPipeline::kCanvasPass - 1, [&] {
        std::vector<uint8_t> pixels = picture;
        GraphicsDevice::BindFrameTarget();
        held = HeldFrame::Hold(pixels, kW, kH);
        if (!keepHeld)
            HeldFrame::PutNow();  // the GPU draws the UI over it
    });
    Render("held_ui");
    EXPECT_TRUE(held);
    EXPECT_EQ(SoftLayerPass::TakeDrawnOverHeld(), 3) << "the panel, the label, the pile: over the held frame";
    EXPECT_EQ(SoftLayerPass::TakeLayersDrawn(), 1) << "the pile through a layer";
    const std::vector<uint8_t> soft = pixels;
    keepHeld = false;
    Render("held_ui_gpu");
    RenderPipeline::RemovePass(pass);
    EXPECT_EQ(SoftLayerPass::TakeDrawnOverHeld(), 0);
    int worst = 0, off = 0, changed = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        int most = 0, fromPicture = 0;
        for (size_t k = 0; k < 4; ++k) {
            most = std::max(most, std::abs(int(pixels[i + k]) - int(soft[i + k])));
            const size_t row = kH - 1 - i / 4 / kW, at = (row * kW + i / 4 % kW) * 4 + k;
            fromPicture = std::max(fromPicture, std::abs(int(pixels[i + k]) - int(picture[at])));
        }
        worst = std::max(worst, most);
        off += most > 3;
        changed += fromPicture > 8;
    }
    EXPECT_LE(off, 20) << "pixels off by more than 3 levels; the worst by " << worst;
    EXPECT_GT(changed, 40000) << "the UI is there to see over the picture";
}
