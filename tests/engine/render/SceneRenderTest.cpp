#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "RenderTestSupport.h"
#include "engine/core/Settings.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowLayer.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/KeptScenery.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

using namespace engine;
using rendertest::At;
using rendertest::GLTest;
using rendertest::Luma;
using rendertest::Rgba;

namespace {

// A camera 5 m in front of the origin looking along +Z, on a black background.
Camera* MakeCamera() {
    GameObject* o = GameObject::Create("Camera");
    o->GetTransform()->SetPosition({0, 0, -5});
    auto* camera = o->AddComponent<Camera>();
    camera->m_backgroundColor = Vec4(0, 0, 0, 1);
    camera->m_fieldOfView = 40.0f;
    camera->m_isMain = true;
    return camera;
}

MeshRenderer* MakeObject(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                         const Vec3& position = Vec3(0.0f)) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform()->SetPosition(position);
    o->AddComponent<MeshFilter>()->m_mesh = std::move(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
}

Light* MakeLight(LightType type, const Vec3& position, const Vec3& lookAt, const Vec4& color,
                 float intensity) {
    GameObject* o = GameObject::Create("Light");
    o->GetTransform()->SetPosition(position);
    o->GetTransform()->LookAt(lookAt);
    auto* l = o->AddComponent<Light>();
    l->m_type = type;
    l->m_color = color;
    l->m_intensity = intensity;
    return l;
}

std::vector<uint8_t> Frame() {
    Engine::Step(1.0 / 60.0);
    return GraphicsDevice::ReadPixels();
}

// The next frame as kept scenery makes it (kept or not, as expected) and as drawing it would.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> KeptAndDrawn(bool kept) {
    auto keptFrame = Frame();
    EXPECT_EQ(KeptScenery::PiecesKept(), kept ? 1 : 0);
    Settings::Override("renderKeepScenery", "0");
    auto drawnFrame = Frame();
    Settings::ClearOverrides();
    return {std::move(keptFrame), std::move(drawnFrame)};
}

// A texture split into a green left half and a blue right half.
std::shared_ptr<Texture2D> HalfAndHalf() {
    auto t = std::make_shared<Texture2D>(8, 8, Color32{0, 255, 0, 255});
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            t->SetPixel(x, y, {0, 0, 255, 255});
    t->SetFilter(FilterMode::Point);
    return t;
}

}  // namespace

TEST_F(GLTest, LitSphereIsBrighterOnItsLightSide) {
    MakeCamera();
    RenderSettings::SetAmbientSkyColor(Vec4(0.1f, 0.1f, 0.1f, 1));
    RenderSettings::SetAmbientGroundColor(Vec4(0.1f, 0.1f, 0.1f, 1));
    // The key light comes from the right (+X) and shines towards -X.
    MakeLight(LightType::Directional, {5, 0, 0}, {0, 0, 0}, Vec4(1), 1.0f);
    MakeObject("Ball", Mesh::Sphere(1.0f), std::make_shared<Material>("Potwise/Lit"));

    auto pixels = Frame();
    rendertest::SaveForInspection("lit_sphere", pixels, kWidth, kHeight);
    const int cx = kWidth / 2, cy = kHeight / 2;
    const float right = Luma(At(pixels, kWidth, kHeight, cx + 15, cy));
    const float left = Luma(At(pixels, kWidth, kHeight, cx - 15, cy));
    EXPECT_GT(right, left + 60.0f) << "right " << right << " left " << left;
    EXPECT_GT(left, 5.0f) << "the ambient term lights the dark side a little";
    // The background stays clear.
    EXPECT_EQ(Luma(At(pixels, kWidth, kHeight, 2, 2)), 0.0f);
}

TEST_F(GLTest, MaterialColourTextureAndOffsetShow) {
    MakeCamera();
    auto material = std::make_shared<Material>("Potwise/Unlit");
    material->SetMainTexture(HalfAndHalf());
    auto* quad = MakeObject("Quad", Mesh::Quad(3.0f), material);

    auto pixels = Frame();
    const int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_EQ(At(pixels, kWidth, kHeight, cx - 10, cy).g, 255);
    EXPECT_EQ(At(pixels, kWidth, kHeight, cx + 10, cy).b, 255);

    // A red main colour tints; half a texture's width of offset swaps the halves.
    Material& own = *quad->GetMaterial();
    own.SetColor(Vec4(1, 0, 0, 1));
    own.SetMainTexture(std::make_shared<Texture2D>(1, 1, Color32{255, 255, 255, 255}));
    pixels = Frame();
    EXPECT_EQ(At(pixels, kWidth, kHeight, cx, cy).r, 255);
    EXPECT_EQ(At(pixels, kWidth, kHeight, cx, cy).g, 0);

    own.SetColor(Vec4(1));
    own.SetMainTexture(HalfAndHalf());
    own.SetMainTextureOffset({0.5f, 0.0f});
    pixels = Frame();
    EXPECT_EQ(At(pixels, kWidth, kHeight, cx - 10, cy).b, 255);
    EXPECT_EQ(At(pixels, kWidth, kHeight, cx + 10, cy).g, 255);
    // The shared asset never changed.
    EXPECT_EQ(material->Color(), Vec4(1));
    EXPECT_EQ(material->MainTextureOffset(), Vec2(0.0f));
}

TEST_F(GLTest, PointAndSpotLightsTintOnlyWhatTheyReach) {
    MakeCamera();
    RenderSettings::SetAmbientSkyColor(Vec4(0, 0, 0, 1));
    RenderSettings::SetAmbientGroundColor(Vec4(0, 0, 0, 1));
    auto white = std::make_shared<Material>("Potwise/Lit");
    // A wall facing the camera; a red point light close to its left part, a green spot aimed at
    // its right part.
    MakeObject("Wall", Mesh::Quad(4.0f), white, {0, 0, 0});
    Light* point = MakeLight(LightType::Point, {-1, 0, -0.5f}, {-1, 0, 0}, Vec4(1, 0, 0, 1), 2.0f);
    point->m_range = 1.5f;
    Light* spot = MakeLight(LightType::Spot, {1, 0, -2}, {1, 0, 0}, Vec4(0, 1, 0, 1), 2.0f);
    spot->m_spotAngle = 20.0f;
    spot->m_range = 5.0f;

    auto pixels = Frame();
    rendertest::SaveForInspection("point_and_spot", pixels, kWidth, kHeight);
    const int cx = kWidth / 2, cy = kHeight / 2;
    const int dx =
        static_cast<int>(kHeight / (2 * std::tan(glm::radians(20.0f)) * 5.0f));  // pixels per metre
    auto leftSpot = At(pixels, kWidth, kHeight, cx - dx, cy);
    auto rightSpot = At(pixels, kWidth, kHeight, cx + dx, cy);
    auto top = At(pixels, kWidth, kHeight, cx + dx, cy + int(1.5f * dx));
    EXPECT_GT(leftSpot.r, 100) << leftSpot;
    EXPECT_LT(leftSpot.g, 10) << leftSpot;
    EXPECT_GT(rightSpot.g, 100) << rightSpot;
    EXPECT_LT(rightSpot.r, 10) << rightSpot;
    EXPECT_LT(Luma(top), 10.0f) << "outside the spot's cone and the point's range " << top;

    // Switched off, a light is gone.
    spot->SetEnabled(false);
    EXPECT_LT(At(Frame(), kWidth, kHeight, cx + dx, cy).g, 10);
}

// Lit shaders are built for the lights of the frame and the material's features: a light added, a
// material made glossy, or a glow texture given shows in the very next frame.
TEST_F(GLTest, LightsGlossAndGlowChangedBetweenFramesShowInTheNextFrame) {
    MakeCamera();
    RenderSettings::SetAmbientSkyColor(Vec4(0, 0, 0, 1));
    RenderSettings::SetAmbientGroundColor(Vec4(0, 0, 0, 1));
    // A grey ball lit from the camera's side, so a highlight would sit at its centre.
    MakeLight(LightType::Directional, {0, 0, -5}, {0, 0, 0}, Vec4(1), 0.5f);
    auto grey = std::make_shared<Material>("Potwise/Lit");
    grey->SetColor(Vec4(0.5f, 0.5f, 0.5f, 1));
    MakeObject("Ball", Mesh::Sphere(1.0f), grey);
    const int cx = kWidth / 2, cy = kHeight / 2, side = 12;

    auto matte = Frame();
    const Rgba centre = At(matte, kWidth, kHeight, cx, cy);
    const Rgba left = At(matte, kWidth, kHeight, cx - side, cy);
    EXPECT_GT(centre.r, 40) << centre;
    EXPECT_NEAR(left.r, left.g, 2) << "white light on grey stays grey " << left;

    Light* red = MakeLight(LightType::Point, {-1.0f, 0, -1.2f}, {0, 0, 0}, Vec4(1, 0, 0, 1), 2.0f);
    red->m_range = 2.0f;
    const Rgba tinted = At(Frame(), kWidth, kHeight, cx - side, cy);
    EXPECT_GT(tinted.r, left.r + 30) << tinted;
    EXPECT_NEAR(tinted.g, left.g, 2) << tinted;
    red->SetEnabled(false);

    grey->SetFloat("_Glossiness", 1.0f);
    auto glossy = Frame();
    rendertest::SaveForInspection("glossy_ball", glossy, kWidth, kHeight);
    EXPECT_GT(At(glossy, kWidth, kHeight, cx, cy).r, centre.r + 30) << "a highlight where the light reflects";
    EXPECT_NEAR(At(glossy, kWidth, kHeight, cx - 2 * side, cy + 2 * side).r,
                At(matte, kWidth, kHeight, cx - 2 * side, cy + 2 * side).r, 6)
        << "and little away from it";

    grey->SetFloat("_Glossiness", 0.0f);
    grey->SetTexture("_Illum", std::make_shared<Texture2D>(1, 1, Color32{0, 0, 200, 255}));
    const Rgba glowing = At(Frame(), kWidth, kHeight, cx, cy);
    EXPECT_GT(glowing.b, centre.b + 60) << glowing;
    EXPECT_NEAR(glowing.r, centre.r, 2) << glowing;
}

// On a software rasterizer matte surfaces are lit per vertex (point and spot lights marked for it
// too): on a finely cut mesh that looks as lit per pixel, a red point light's tint included.
TEST_F(GLTest, MatteSurfacesLitPerVertexLookAsLitPerPixel) {
    std::vector<uint8_t> frames[2];
    for (int vertex = 0; vertex < 2; ++vertex) {
        Settings::Override("renderVertexLighting", vertex ? "1" : "0");
        ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
        Settings::ClearOverrides();
        EXPECT_EQ(GraphicsDevice::VertexLighting(), vertex == 1);
        Engine::Reset(1);
        MakeCamera();
        RenderSettings::SetAmbientSkyColor(Vec4(0.2f, 0.2f, 0.25f, 1));
        RenderSettings::SetAmbientGroundColor(Vec4(0.1f, 0.1f, 0.1f, 1));
        MakeLight(LightType::Directional, {5, 3, -2}, {0, 0, 0}, Vec4(1, 0.95f, 0.9f, 1), 1.0f);
        Light* glow = MakeLight(LightType::Point, {-1.2f, -0.5f, -1.2f}, {0, 0, 0}, Vec4(1, 0, 0, 1), 2.0f);
        glow->m_range = 3.0f;
        glow->m_renderMode = LightRenderMode::Vertex;
        auto clay = std::make_shared<Material>("Potwise/Lit");
        clay->SetColor(Vec4(0.9f, 0.7f, 0.5f, 1));
        MakeObject("Ball", Mesh::Sphere(1.0f, 48, 32), clay);
        frames[vertex] = Frame();
        rendertest::SaveForInspection(vertex ? "lit_per_vertex" : "lit_per_pixel", frames[vertex], kWidth,
                                      kHeight);
    }
    double sum = 0.0;
    int worst = 0, ball = 0, tinted = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba p = At(frames[0], kWidth, kHeight, x, y), v = At(frames[1], kWidth, kHeight, x, y);
            if (Luma(p) < 1.0f)
                continue;  // the background
            ++ball;
            tinted += p.r > p.g + 60;
            for (int d : {p.r - v.r, p.g - v.g, p.b - v.b}) {
                sum += std::abs(d);
                worst = std::max(worst, std::abs(d));
            }
        }
    }
    ASSERT_GT(ball, kWidth * kHeight / 10) << "the ball fills a good part of the frame";
    EXPECT_GT(tinted, 20) << "the red light shows on the ball's lower left";
    EXPECT_LT(sum / (3.0 * ball), 2.0) << "mean difference in display levels";
    EXPECT_LT(worst, 16) << "largest difference in display levels";
}

// The scene's edges are smoothed (by the edge filter, or by samples resolved only where the scene
// drew); the camera's background fills the rest of the frame, and what is drawn after the scene (UI)
// is not covered by the smoothing.
TEST_F(GLTest, SceneEdgesAreSmoothAndTheBackgroundAndTheUiAroundThemStay) {
    struct Mode {
        const char* name;
        const char* samples;  // nullptr: the default here (one sample and the edge filter)
    };
    for (const Mode& mode : {Mode{"edge filter", nullptr}, Mode{"4 samples", "4"}}) {
        SCOPED_TRACE(mode.name);
        if (mode.samples)
            Settings::Override("renderSamples", mode.samples);
        ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
        Settings::ClearOverrides();
        EXPECT_EQ(GraphicsDevice::EdgeFilter(), mode.samples == nullptr);
        Engine::Reset(1);
        Camera* camera = MakeCamera();
        camera->m_backgroundColor = Vec4(1, 0, 0, 1);
        MeshRenderer* quad =
            MakeObject("Card", Mesh::Quad(1.0f), std::make_shared<Material>("Potwise/Unlit"));
        quad->GetTransform()->SetEulerAngles({0, 0, 30});
        const int ui = RenderPipeline::AddPass(RenderPipeline::kCanvasPass, [] {
            QuadDrawer::DrawRect(Rect(0, 0, kWidth / 2, kHeight / 2), nullptr, Vec4(0, 1, 0, 1));
        });
        auto pixels = Frame();
        RenderPipeline::RemovePass(ui);
        rendertest::SaveForInspection(std::string("scene_edges_") + (mode.samples ? "samples" : "filter"),
                                      pixels, kWidth, kHeight);

        const Rgba centre = At(pixels, kWidth, kHeight, kWidth / 2 + 4, kHeight / 2 + 4);
        EXPECT_EQ(centre.g, 255) << "the card is there " << centre;
        const Rgba corner = At(pixels, kWidth, kHeight, kWidth - 2, kHeight - 2);
        EXPECT_EQ(corner.r, 255) << "the background fills the frame away from the card " << corner;
        EXPECT_EQ(corner.g, 0) << corner;
        const Rgba under = At(pixels, kWidth, kHeight, kWidth / 2 - 2, kHeight / 2 - 2);
        EXPECT_EQ(under.g, 255) << "the UI stays over the card " << under;
        EXPECT_EQ(under.r, 0) << under;
        // Between the red background and the white card (upper right quarter, away from the UI),
        // some pixels are partly covered.
        int partial = 0;
        for (int y = kHeight / 2; y < kHeight; ++y) {
            for (int x = kWidth / 2; x < kWidth; ++x) {
                const Rgba c = At(pixels, kWidth, kHeight, x, y);
                partial += c.r == 255 && c.g > 20 && c.g < 235;
            }
        }
        EXPECT_GT(partial, 8);
    }
}

// The filter along the outlines smooths a ball's silhouette about as much as the filter that looks
// for brightness steps everywhere, and changes nothing away from the silhouette.
TEST_F(GLTest, OutlineMarksSmoothASilhouetteAsMuchAsTheBrightnessFilter) {
    auto ball = [](const char* filter, const char* outlines) {
        Settings::Override("renderEdgeFilter", filter);
        Settings::Override("renderEdgeOutlines", outlines);
        EXPECT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
        Settings::ClearOverrides();
        Engine::Reset(1);
        MakeCamera();
        MakeObject("Ball", Mesh::Sphere(1.2f, 48, 32), std::make_shared<Material>("Potwise/Unlit"));
        return Frame();
    };
    auto partial = [](const std::vector<uint8_t>& pixels) {
        int n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            n += pixels[i] > 20 && pixels[i] < 235;
        return n;
    };
    const auto hard = ball("0", "1"), outlines = ball("1", "1"), brightness = ball("1", "0");
    rendertest::SaveForInspection("ball_outline_marks", outlines, kWidth, kHeight);
    rendertest::SaveForInspection("ball_brightness", brightness, kWidth, kHeight);
    ASSERT_EQ(partial(hard), 0) << "white on black, one sample: every pixel one or the other";
    const int byOutlines = partial(outlines), byBrightness = partial(brightness);
    EXPECT_GT(byBrightness, 60);
    EXPECT_GT(byOutlines, byBrightness * 3 / 4);
    EXPECT_LT(byOutlines, byBrightness * 5 / 4);
    // Every pixel the outlines' filter changed has both the ball and the background within two
    // pixels of it in the unsmoothed frame.
    int far = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (At(outlines, kWidth, kHeight, x, y).r == At(hard, kWidth, kHeight, x, y).r)
                continue;
            bool white = false, black = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int r = At(hard, kWidth, kHeight, std::clamp(x + dx, 0, kWidth - 1),
                                     std::clamp(y + dy, 0, kHeight - 1))
                                      .r;
                    white = white || r == 255;
                    black = black || r == 0;
                }
            far += white && black ? 0 : 1;
        }
    }
    EXPECT_EQ(far, 0);
}

// A material can keep the edge filter off what it draws: a picture's outline stays as drawn while a
// card beside it is still smoothed. With the filter along outlines (the default) a line inside a
// texture is never filtered; filtering wherever the brightness steps smooths it too.
TEST_F(GLTest, MaterialsCanKeepTheEdgeFilterOffWhatTheyDraw) {
    struct Counts {
        int outline = 0;  // the picture's pure colours mixed with the black background
        int texture = 0;  // its green and blue halves mixed with each other, away from its outline
        int card = 0;     // the white card mixed with the background
    };
    auto count = [](const std::vector<uint8_t>& pixels) {
        auto inside = [&](int x, int y) {  // no background within two pixels
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const Rgba c = At(pixels, kWidth, kHeight, std::clamp(x + dx, 0, kWidth - 1),
                                      std::clamp(y + dy, 0, kHeight - 1));
                    if (c.g + c.b < 200)
                        return false;
                }
            return true;
        };
        Counts n;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgba c = At(pixels, kWidth, kHeight, x, y);
                const bool pure =
                    (c.r == 0 && c.g == 0 && c.b == 0) || (c.r == 0 && c.g == 255 && c.b == 0) ||
                    (c.r == 0 && c.g == 0 && c.b == 255) || (c.r == 255 && c.g == 255 && c.b == 255);
                if (pure)
                    continue;
                if (x > kWidth / 2 + 2)
                    ++n.card;
                else if (x < kWidth / 2 - 2 && !(c.g > 20 && c.b > 20))
                    ++n.outline;
                else if (x < kWidth / 2 - 2 && inside(x, y))
                    ++n.texture;
            }
        }
        return n;
    };
    struct Case {
        const char* name;
        const char* outlines;  // renderEdgeOutlines
        bool smoothPicture;
        bool textureSmoothed;
    };
    for (const Case& c : {Case{"outlines, picture plain", "1", false, false},
                          Case{"outlines, picture smoothed", "1", true, false},
                          Case{"brightness, picture plain", "0", false, false},
                          Case{"brightness, picture smoothed", "0", true, true}}) {
        SCOPED_TRACE(c.name);
        Settings::Override("renderEdgeOutlines", c.outlines);
        ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
        Settings::ClearOverrides();
        ASSERT_TRUE(GraphicsDevice::EdgeFilter()) << "the default here: one sample and the edge filter";
        EXPECT_EQ(GraphicsDevice::OutlineMarks(), std::string(c.outlines) == "1");
        Engine::Reset(1);
        MakeCamera();
        auto picture = std::make_shared<Material>("Potwise/Unlit");
        picture->SetMainTexture(HalfAndHalf());
        picture->SetSmoothEdges(c.smoothPicture);
        MeshRenderer* card = MakeObject("Picture", Mesh::Quad(0.9f), picture, {-0.7f, 0.3f, 0});
        card->GetTransform()->SetEulerAngles({0, 0, 20});  // its green-blue line slants
        card = MakeObject("Card", Mesh::Quad(0.8f), std::make_shared<Material>("Potwise/Unlit"),
                          {0.7f, -0.6f, 0});
        card->GetTransform()->SetEulerAngles({0, 0, 30});
        auto pixels = Frame();
        rendertest::SaveForInspection(std::string("picture_") + (c.smoothPicture ? "smoothed_" : "plain_") +
                                          (std::string(c.outlines) == "1" ? "outlines" : "brightness"),
                                      pixels, kWidth, kHeight);
        const Counts n = count(pixels);
        EXPECT_GT(n.card, 8) << "the card's edges are smoothed";
        if (c.smoothPicture)
            EXPECT_GT(n.outline, 8) << "the picture's outline is smoothed too";
        else
            EXPECT_EQ(n.outline, 0) << "the picture's outline stays as drawn";
        if (c.textureSmoothed)
            EXPECT_GT(n.texture, 4) << "the line inside its texture is smoothed";
        else
            EXPECT_EQ(n.texture, 0) << "the line inside its texture stays as drawn";
    }
}

// A backdrop kept as a picture gives the frame drawing it would: after its colour changes, after it
// moves, and when something reaches behind it (which the backdrop must still hide).
TEST_F(GLTest, AKeptBackdropLooksAsDrawnAndFollowsItsChanges) {
    ASSERT_TRUE(GraphicsDevice::TakesFrameCopies())
        << "the default here draws the scene into an image of our own";
    MakeCamera();
    auto picture = std::make_shared<Material>("Potwise/Unlit");
    picture->SetMainTexture(HalfAndHalf());
    picture->SetSmoothEdges(false);
    picture->SetBackdrop(true);
    MeshRenderer* backdrop = MakeObject("Backdrop", Mesh::Quad(8.0f), picture, {0, 0, 4});
    MakeObject("Card", Mesh::Quad(0.8f), std::make_shared<Material>("Potwise/Unlit"), {0.3f, 0, 0});
    auto kept = [](bool on) {
        Settings::Override("renderKeepBackdrop", on ? "1" : "0");
        auto pixels = Frame();
        Settings::ClearOverrides();
        return pixels;
    };
    auto same = [&](const char* what) {
        SCOPED_TRACE(what);
        const auto a = kept(true), b = kept(false);
        int differ = 0;
        for (size_t i = 0; i < a.size(); ++i)
            differ += a[i] != b[i];
        EXPECT_EQ(differ, 0);
        const Rgba c = At(a, kWidth, kHeight, 4, kHeight / 2);
        return c;
    };
    EXPECT_EQ(same("as placed").g, 255) << "the backdrop's green half at the left";
    picture->SetColor(Vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_NEAR(same("darkened").g, 128, 2);
    backdrop->GetTransform()->SetPosition({2.5f, 0, 4});
    EXPECT_EQ(same("moved right").g, 0) << "the camera's background at the left";
    auto red = std::make_shared<Material>("Potwise/Unlit");
    red->SetColor(Vec4(1, 0, 0, 1));
    // A beam through the backdrop, its far end behind it (hidden), its centre in front.
    MeshRenderer* beam = MakeObject("Beam", Mesh::Cube(1.0f), red, {-0.5f, 0, 3.5f});
    beam->GetTransform()->SetLocalScale({0.4f, 0.4f, 6.0f});
    beam->GetTransform()->SetEulerAngles({0, 40, 0});
    same("with something reaching behind it");
}

TEST_F(GLTest, TransparentObjectsBlendOverOpaqueOnesWhateverTheOrder) {
    MakeCamera();
    auto glass = std::make_shared<Material>("Potwise/Unlit");
    glass->SetColor(Vec4(0, 0, 1, 0.5f));
    glass->SetBlend(BlendMode::Transparent);
    auto red = std::make_shared<Material>("Potwise/Unlit");
    red->SetColor(Vec4(1, 0, 0, 1));
    // The transparent pane is made first and sits in front.
    MakeObject("Pane", Mesh::Quad(2.0f), glass, {0, 0, -1});
    MakeObject("Back", Mesh::Quad(4.0f), red, {0, 0, 1});

    auto c = At(Frame(), kWidth, kHeight, kWidth / 2, kHeight / 2);
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.b, 128, 3);
}

TEST_F(GLTest, CullingMaskAndInactiveObjectsHideRenderers) {
    Camera* camera = MakeCamera();
    auto red = std::make_shared<Material>("Potwise/Unlit");
    red->SetColor(Vec4(1, 0, 0, 1));
    MeshRenderer* r = MakeObject("Quad", Mesh::Quad(2.0f), red);
    r->GetGameObject()->SetLayer(5);
    EXPECT_EQ(At(Frame(), kWidth, kHeight, kWidth / 2, kHeight / 2).r, 255);
    camera->m_cullingMask = ~(1u << 5);
    EXPECT_EQ(At(Frame(), kWidth, kHeight, kWidth / 2, kHeight / 2).r, 0);
    camera->m_cullingMask = 0xFFFFFFFFu;
    r->GetGameObject()->SetActive(false);
    EXPECT_EQ(At(Frame(), kWidth, kHeight, kWidth / 2, kHeight / 2).r, 0);
}

TEST_F(GLTest, CameraIntoRenderTextureReadsBack) {
    Camera* camera = MakeCamera();
    camera->m_targetTexture = std::make_shared<RenderTexture>(32, 32);
    camera->m_backgroundColor = Vec4(0, 0, 1, 1);
    auto red = std::make_shared<Material>("Potwise/Unlit");
    red->SetColor(Vec4(1, 0, 0, 1));
    MakeObject("Quad", Mesh::Quad(1.0f), red);
    Frame();

    // The screen saw nothing of it; the texture holds the picture.
    EXPECT_EQ(At(GraphicsDevice::ReadPixels(), kWidth, kHeight, kWidth / 2, kHeight / 2).r, 0);
    RenderTarget::SetActive(camera->m_targetTexture.get());
    Texture2D copy(32, 32);
    ASSERT_TRUE(copy.ReadPixels(0, 0, 32, 32));
    RenderTarget::SetActive(nullptr);
    EXPECT_EQ(copy.GetPixel(16, 16), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(copy.GetPixel(1, 1), (Color32{0, 0, 255, 255}));
}

namespace {

struct Swatch : OverlayBehaviour {
    Vec4 m_color{1.0f};
    void OnOverlay() override { Graphics::DrawTexture(Rect(0, 0, 20, 20), nullptr, nullptr, m_color); }
};

}  // namespace

TEST_F(GLTest, OverlayLowerDepthDrawsOverHigherDepth) {
    auto add = [](int depth, Vec4 color) {
        auto* s = GameObject::Create("Swatch")->AddComponent<Swatch>();
        s->m_overlayDepth = depth;
        s->m_color = color;
        return s;
    };
    add(0, Vec4(0, 1, 0, 1));   // on top
    add(10, Vec4(1, 0, 0, 1));  // below, though switched on later
    auto c = At(Frame(), kWidth, kHeight, 10, 10);
    EXPECT_EQ(c.g, 255) << c;
    EXPECT_EQ(c.r, 0) << c;
}

TEST_F(GLTest, StampMaterialDrawsIntoAPixelRectangleOfARenderTexture) {
    // A white 64 x 64 surface; a round-ish stamp drawn at the top-left pixel transform.
    auto surface = std::make_shared<Texture2D>(64, 64, Color32{255, 255, 255, 255});
    RenderTexture target(64, 64), previous(64, 64);
    Graphics::Blit(surface.get(), &target);
    auto stamp = std::make_shared<Texture2D>(8, 8, Color32{0, 0, 0, 255});
    Material stampMaterial("Potwise/Stamp");
    // Stamp at x 20, y 10 from the top: rectangle (16, 6, 8, 8) in top-left pixels.
    const Rect rect(16, 6, 8, 8);
    Graphics::CopyTexture(&target, &previous);
    stampMaterial.SetTexture("_MainTex", stamp);
    stampMaterial.SetVector("_SourceTexCoords", {rect.x / 64, 1 - rect.y / 64 - rect.height / 64,
                                                 rect.width / 64, rect.height / 64});
    stampMaterial.SetTexture("_SurfaceTex", std::shared_ptr<Texture>(&previous, [](Texture*) {}));
    RenderTarget::SetActive(&target);
    QuadDrawer::SetTopLeftOrigin(true);
    Graphics::DrawTexture(rect, stamp.get(), &stampMaterial);
    QuadDrawer::SetTopLeftOrigin(false);
    Texture2D back(64, 64);
    back.ReadPixels(0, 0, 64, 64);
    RenderTarget::SetActive(nullptr);

    // Bottom-up texture rows: top-left y 10 is row 53.
    EXPECT_EQ(back.GetPixel(20, 53), (Color32{0, 255, 255, 255}));
    EXPECT_EQ(back.GetPixel(20, 40), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(back.GetPixel(40, 53), (Color32{255, 255, 255, 255}));
}

TEST_F(GLTest, RenderersReportWorldBoundsOfTheirMesh) {
    MeshRenderer* r = MakeObject("Box", Mesh::Cube(2.0f), std::make_shared<Material>(), {1, 2, 3});
    r->GetTransform()->SetLocalScale({1, 2, 1});
    r->GetTransform()->SetEulerAngles({0, 45, 0});
    Bounds b = r->WorldBounds();
    EXPECT_NEAR(b.center.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-4f);
}

TEST_F(GLTest, SprayShowsTheUnderTextureWherePaintIsAndIllumAddsABand) {
    MakeCamera();
    RenderSettings::SetAmbientSkyColor(Vec4(1));
    RenderSettings::SetAmbientGroundColor(Vec4(1));
    const int cx = kWidth / 2, cy = kHeight / 2;

    // The paint layer (a global texture) is painted on its left half only.
    auto paint = std::make_shared<Texture2D>(8, 8, Color32{255, 0, 0, 0});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            paint->SetPixel(x, y, {255, 0, 0, 255});
    paint->SetFilter(FilterMode::Point);
    Material::SetGlobalTexture("_SprayTex", paint);
    auto spray = std::make_shared<Material>("Potwise/Spray");
    spray->SetColor(Vec4(0.2f, 0.2f, 0.2f, 1));
    spray->SetTexture("_UnderTex", std::make_shared<Texture2D>(1, 1, Color32{0, 0, 255, 255}));
    MeshRenderer* quad = MakeObject("Pot", Mesh::Quad(3.0f), spray);
    auto pixels = Frame();
    EXPECT_GT(At(pixels, kWidth, kHeight, cx - 10, cy).b, 200) << "painted: the finished texture";
    EXPECT_LT(At(pixels, kWidth, kHeight, cx - 10, cy).r, 60);
    auto unpainted = At(pixels, kWidth, kHeight, cx + 10, cy);
    EXPECT_EQ(unpainted.r, unpainted.b) << "unpainted: the main colour";

    // A lit clay material with a light band in _Illum's upper half; an offset of half a texture brings it
    // down.
    auto clay = std::make_shared<Material>("Potwise/Lit");
    clay->SetColor(Vec4(0.1f, 0.1f, 0.1f, 1));
    auto band = std::make_shared<Texture2D>(1, 2, Color32{0, 0, 0, 255});
    band->SetPixel(0, 1, {200, 200, 200, 255});
    band->SetFilter(FilterMode::Point);
    band->SetWrap(WrapMode::Clamp);
    clay->SetTexture("_Illum", band);
    quad->SetMaterial(clay);
    pixels = Frame();
    const float top = Luma(At(pixels, kWidth, kHeight, cx, cy + 20));
    const float bottom = Luma(At(pixels, kWidth, kHeight, cx, cy - 20));
    EXPECT_GT(top, bottom + 100.0f);
    quad->GetMaterial()->SetTextureOffset("_Illum", {0, 0.5f});
    pixels = Frame();
    EXPECT_GT(Luma(At(pixels, kWidth, kHeight, cx, cy - 20)), top - 5.0f);
}

// Still scenery lit at its vertices, kept as pictures at a ladder of its light's intensities, gives
// the frame drawing it would: between the rungs, beyond the last one, with something passing in
// front of it and behind it, once it moves and once its texture changes.
TEST_F(GLTest, KeptSceneryLooksAsDrawnAndFollowsItsChanges) {
    // Unsmoothed, so that every pixel shows the picture itself.
    Settings::Override("renderSamples", "1");
    ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
    Settings::ClearOverrides();
    ASSERT_TRUE(GraphicsDevice::VertexLighting()) << "the default on a software rasterizer";
    ASSERT_TRUE(GraphicsDevice::TakesFrameCopies());
    Engine::Reset(1);
    MakeCamera();
    RenderSettings::SetAmbientSkyColor(Vec4(0.2f, 0.2f, 0.25f, 1));
    MakeLight(LightType::Directional, {5, 3, -2}, {0, 0, 0}, Vec4(1, 0.95f, 0.9f, 1), 0.6f);
    Light* fire =
        MakeLight(LightType::Point, {-0.6f, -0.4f, -1.6f}, {0, 0, 0}, Vec4(1, 0.55f, 0.25f, 1), 2.0f);
    fire->m_range = 4.0f;
    fire->m_renderMode = LightRenderMode::Vertex;
    auto bricks = std::make_shared<Material>("Potwise/Lit");
    auto texture = HalfAndHalf();
    texture->SetFilter(FilterMode::Bilinear);
    bricks->SetMainTexture(texture);
    MeshRenderer* wall = MakeObject("Wall", Mesh::Sphere(1.2f, 24, 16), bricks, {0, 0, 0.5f});
    auto red = std::make_shared<Material>("Potwise/Unlit");
    red->SetColor(Vec4(1, 0, 0, 1));
    MeshRenderer* mover = MakeObject("Mover", Mesh::Cube(0.5f), red, {2.5f, 0, 0});
    // Still for long enough, then one rung of the ladder a frame.
    for (size_t i = 0; i <= KeptScenery::kStillFrames + std::size(KeptScenery::kRungs); ++i)
        Frame();
    // The frame kept (when it could be) against the same frame drawn.
    auto compare = [&](const char* what, bool kept) {
        SCOPED_TRACE(what);
        const auto [a, b] = KeptAndDrawn(kept);
        int worst = 0, lit = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
            lit += i % 4 == 1 && std::max(b[i], b[i + 1]) > 40;  // the green or blue half
        }
        EXPECT_LE(worst, 3);
        EXPECT_GT(lit, 500) << "the wall is there to see";
    };
    for (float intensity : {2.0f, 0.7f, 2.2f, 9.0f, 17.3f}) {
        fire->m_intensity = intensity;
        compare(("at intensity " + std::to_string(intensity)).c_str(), true);
    }
    fire->m_intensity = 25.0f;
    compare("beyond the last rung", false);
    fire->m_intensity = 3.3f;
    mover->GetTransform()->SetPosition({0.2f, 0.1f, -1.0f});
    compare("something in front", true);
    mover->GetTransform()->SetPosition({0.2f, 0.1f, 2.5f});
    compare("something behind", true);
    texture->SetPixel(0, 0, {255, 255, 255, 255});
    texture->Apply();
    compare("its texture changed", false);
    wall->GetTransform()->SetPosition({0.3f, 0, 0.5f});
    compare("moved", false);
}

// Still scenery lit per pixel (glossy, with a glow texture, under a light worked out per pixel),
// kept as one picture while the lights stay as they are, gives the frame drawing it would: with
// something passing in front of it and behind it; it is drawn again once a light changes, its glow
// texture changes or it moves.
TEST_F(GLTest, SteadyLitSceneryKeptAsOnePictureLooksAsDrawnAndFollowsItsChanges) {
    Settings::Override("renderSamples", "1");
    ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
    Settings::ClearOverrides();
    Engine::Reset(1);
    MakeCamera();
    RenderSettings::SetAmbientSkyColor(Vec4(0.2f, 0.2f, 0.25f, 1));
    Light* key = MakeLight(LightType::Directional, {5, 3, -2}, {0, 0, 0}, Vec4(1, 0.95f, 0.9f, 1), 0.8f);
    Light* lamp =
        MakeLight(LightType::Point, {-0.6f, -0.4f, -1.6f}, {0, 0, 0}, Vec4(1, 0.55f, 0.25f, 1), 2.0f);
    lamp->m_range = 4.0f;
    auto glaze = std::make_shared<Material>("Potwise/Lit");
    glaze->SetColor(Vec4(0.3f, 0.5f, 0.8f, 1));
    glaze->SetFloat("_Glossiness", 0.8f);
    auto glow = std::make_shared<Texture2D>(2, 2, Color32{0, 0, 0, 255});
    glow->SetFilter(FilterMode::Point);
    glaze->SetTexture("_Illum", glow);
    MeshRenderer* pot = MakeObject("Pot", Mesh::Sphere(1.2f, 24, 16), glaze, {0, 0, 0.5f});
    auto settle = [] {
        for (int i = 0; i <= KeptScenery::kStillFrames + 1; ++i)
            Frame();
    };
    settle();
    // The frame kept (when it could be) against the same frame drawn.
    auto compare = [&](const char* what, bool kept) {
        SCOPED_TRACE(what);
        const auto [a, b] = KeptAndDrawn(kept);
        int worst = 0, red = 0, pot = 0;
        for (size_t i = 0; i < a.size(); i += 4) {
            for (size_t c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(a[i + c]) - int(b[i + c])));
            red += b[i] > 200 && b[i + 1] < 30;
            pot += b[i + 2] > 60 && b[i + 2] > b[i];
        }
        EXPECT_LE(worst, 3);
        EXPECT_GT(pot, 500) << "the pot is there to see";
        return red;
    };
    compare("standing still", true);
    auto red = std::make_shared<Material>("Potwise/Unlit");
    red->SetColor(Vec4(1, 0, 0, 1));
    MeshRenderer* mover = MakeObject("Mover", Mesh::Cube(0.5f), red, {0.2f, 0.1f, -1.0f});
    EXPECT_GT(compare("something in front", true), 300);
    mover->GetTransform()->SetPosition({0.2f, 0.1f, 2.5f});
    EXPECT_EQ(compare("something behind", true), 0);
    mover->GetGameObject()->SetActive(false);
    lamp->m_intensity = 2.5f;
    compare("a light changed", false);
    settle();
    compare("steady again", true);
    key->m_color = Vec4(0.9f, 1, 1, 1);
    compare("another light changed", false);
    settle();
    glow->SetPixel(0, 0, {255, 255, 255, 255});
    glow->Apply();
    compare("its glow texture changed", false);
    settle();
    pot->GetTransform()->SetPosition({0.3f, 0, 0.5f});
    compare("moved", false);
}

// Where the frame smooths outlines, kept scenery comes with its outlines smoothed as drawing it
// would have them.
TEST_F(GLTest, KeptSceneryIsSmoothedAsDrawn) {
    ASSERT_TRUE(GraphicsDevice::OutlineMarks()) << "the default on a software rasterizer";
    MakeCamera();
    MakeLight(LightType::Directional, {5, 3, -2}, {0, 0, 0}, Vec4(1, 0.95f, 0.9f, 1), 0.8f);
    Light* fire =
        MakeLight(LightType::Point, {-0.6f, -0.4f, -1.6f}, {0, 0, 0}, Vec4(1, 0.55f, 0.25f, 1), 5.0f);
    fire->m_range = 4.0f;
    fire->m_renderMode = LightRenderMode::Vertex;
    auto clay = std::make_shared<Material>("Potwise/Lit");
    clay->SetColor(Vec4(0.9f, 0.7f, 0.5f, 1));
    MeshRenderer* box = MakeObject("Box", Mesh::Cube(1.2f), clay, {0, 0, 0.5f});
    box->GetTransform()->SetEulerAngles({20, 30, 10});
    // Still for long enough, then one rung of the ladder a frame.
    for (size_t i = 0; i <= KeptScenery::kStillFrames + std::size(KeptScenery::kRungs); ++i)
        Frame();
    fire->m_intensity = 4.5f;
    const auto kept = Frame();
    ASSERT_EQ(KeptScenery::PiecesKept(), 1);
    Settings::Override("renderKeepScenery", "0");
    const auto drawn = Frame();
    Settings::ClearOverrides();
    // Between two rungs the filter may take another direction at a pixel or two of the outline.
    int off = 0, between = 0;
    for (size_t i = 0; i < kept.size(); i += 4) {
        off += std::abs(int(kept[i]) - int(drawn[i])) > 4;
        between += drawn[i] > 20 && drawn[i] < 150;  // the smoothed outline, part box, part background
    }
    EXPECT_LE(off, 4);
    EXPECT_GT(between, 40) << "the drawn outline is smoothed";
}

namespace {

// A soft dot, many texels to a pixel's worth of change.
std::shared_ptr<Texture2D> SoftDot(int size = 32) {
    auto dot = std::make_shared<Texture2D>(size, size, Color32{255, 255, 255, 0});
    const float half = 0.5f * static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float r = glm::length(Vec2(x + 0.5f - half, y + 0.5f - half)) / half;
            dot->SetPixel(
                x, y, {255, 255, 255, static_cast<uint8_t>(255.0f * std::max(0.0f, 1.0f - r) * (1.0f - r))});
        }
    dot->SetFilter(FilterMode::Bilinear);
    dot->Apply();
    return dot;
}

// Particles that stand still where they are made, with this look.
ParticleSystem* StillParticles(const char* name, const Vec3& at, std::shared_ptr<Material> look,
                               const Vec2& size, const Vec4& colour, int count) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform()->SetPosition(at);
    auto* system = o->AddComponent<ParticleSystem>();
    system->m_playOnAwake = false;
    system->m_rateOverTime = 0.0f;
    system->m_startLifetime = {100.0f, 100.0f};
    system->m_startSpeed = {0.0f, 0.0f};
    system->m_startSize = {size.x, size.y};
    system->m_shapeRadius = 0.3f;
    system->m_startColor = colour;
    system->m_startColorMax = colour;
    system->m_material = std::move(look);
    system->Emit(count);
    return system;
}

std::shared_ptr<Material> SoftGlowLook(int texels = 32) {
    auto glow = std::make_shared<Material>("Potwise/Particle");
    glow->SetBlend(BlendMode::Additive);
    glow->SetSoftGlow(true);
    glow->SetMainTexture(SoftDot(texels));
    return glow;
}

// How far two frames are apart: the largest difference of a channel, and the mean one.
struct Difference {
    int worst = 0;
    double mean = 0.0;
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int step = std::abs(int(a[i]) - int(b[i]));
        d.worst = std::max(d.worst, step);
        d.mean += step;
    }
    d.mean /= static_cast<double>(std::max<size_t>(a.size(), 1));
    return d;
}

std::shared_ptr<Material> Flat(const Vec4& c) {
    auto m = std::make_shared<Material>("Potwise/Unlit");
    m->SetColor(c);
    return m;
}

}  // namespace

// Big soft glows drawn through the coarse layer look as drawn into the frame: hidden behind what is
// in front of them to the pixel, added over what is behind them, and over what they are in front of.
TEST_F(GLTest, SoftGlowsDrawnCoarseLookAsDrawnAndHideBehindWhatIsInFront) {
    Settings::Override("renderSamples", "1");  // unsmoothed: every pixel shows the drawing itself
    ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
    Engine::Reset(1);
    MakeCamera();
    Settings::Override("renderKeepScenery", "0");  // the frames drawn, not kept
    MakeObject("Back", Mesh::Quad(8.0f), Flat(Vec4(0.1f, 0.3f, 0.1f, 1)), {0, 0, 4});
    MeshRenderer* front = MakeObject("Front", Mesh::Quad(0.8f), Flat(Vec4(0.6f, 0.1f, 0.1f, 1)), {0, 0, 0});
    ParticleSystem* glows =
        StillParticles("Glow", {0, 0, 1}, SoftGlowLook(), {3.0f, 4.0f}, Vec4(1, 0.8f, 0.5f, 0.5f), 6);
    auto compare = [&](const char* what) {
        SCOPED_TRACE(what);
        const int before = GlowLayer::LayersAdded();
        Settings::Override("renderKeepScenery", "0");
        Settings::Override("renderGlowLayer", "1");
        const auto half = Frame();
        EXPECT_EQ(GlowLayer::LayersAdded(), before + 1) << "drawn through the layer";
        Settings::Override("renderGlowLayer", "0");
        const auto full = Frame();
        EXPECT_EQ(GlowLayer::LayersAdded(), before + 1);
        Settings::ClearOverrides();
        const Difference d = Compare(half, full);
        EXPECT_LE(d.worst, 8);
        EXPECT_LT(d.mean, 1.0);
        return std::make_pair(half, full);
    };
    const auto [behind, behindFull] = compare("behind the front quad");
    const int cx = kWidth / 2, cy = kHeight / 2;
    for (int dx = -4; dx <= 4; ++dx)
        for (int dy = -4; dy <= 4; ++dy) {
            const Rgba h = At(behind, kWidth, kHeight, cx + dx, cy + dy);
            ASSERT_EQ(h.r, At(behindFull, kWidth, kHeight, cx + dx, cy + dy).r);
            ASSERT_LE(h.g, 30) << "the front quad stays unlit by the glow behind it";
        }
    EXPECT_GT(At(behind, kWidth, kHeight, cx + 20, cy).g, 120) << "the glow lights up the back";
    front->GetTransform()->SetPosition({0, 0, 2});
    const auto [over, overFull] = compare("in front of it");
    EXPECT_GT(At(over, kWidth, kHeight, cx, cy).g, 120) << "the glow over the front quad";
    rendertest::SaveForInspection("soft_glow_layer", over, kWidth, kHeight);
    // Glows whose texels are smaller than two pixels are drawn into the frame.
    glows->Clear();
    glows->m_startSize = {0.4f, 0.4f};
    glows->Emit(6);
    const int before = GlowLayer::LayersAdded();
    Frame();
    EXPECT_EQ(GlowLayer::LayersAdded(), before) << "too fine for a coarser layer";
}

// Where the frame holds a kept picture alone, the glows' layer is drawn and added on the processor
// instead, with the particles that come before them: it looks as the GPU draws it, the glows hidden
// behind what is in front and added over the particles behind them.
TEST_F(GLTest, SoftGlowsAddedOnTheProcessorIntoAKeptPictureLookAsOnTheGpu) {
    Settings::Override("renderSamples", "1");
    ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
    Settings::ClearOverrides();
    // The quads kept as one picture (unlit, under lights that stay), or as a ladder of pictures
    // (matte, lit at their vertices, with a point light that changes).
    for (const bool ladder : {false, true}) {
        SCOPED_TRACE(ladder ? "a ladder of pictures" : "one picture");
        Engine::Reset(1);
        MakeCamera();
        auto look = [&](const Vec4& c) {
            if (!ladder)
                return Flat(c);
            auto m = std::make_shared<Material>("Potwise/Lit");
            m->SetColor(c);
            return m;
        };
        Light* fire = nullptr;
        if (ladder) {
            RenderSettings::SetAmbientSkyColor(Vec4(0.6f, 0.6f, 0.6f, 1));
            fire = MakeLight(LightType::Point, {1.5f, 1.0f, -1.0f}, {0, 0, 0}, Vec4(1, 0.6f, 0.3f, 1), 3.0f);
            fire->m_range = 8.0f;
            fire->m_renderMode = LightRenderMode::Vertex;
        }
        MakeObject("Back", Mesh::Quad(8.0f), look(Vec4(0.1f, 0.3f, 0.1f, 1)), {0, 0, 4});
        MakeObject("Front", Mesh::Quad(0.8f), look(Vec4(0.6f, 0.1f, 0.1f, 1)), {0, 0, 0});
        StillParticles("Glow", {0, 0, 1}, SoftGlowLook(), {3.0f, 4.0f}, Vec4(1, 0.8f, 0.5f, 0.5f), 6);
        for (size_t i = 0; i <= KeptScenery::kStillFrames + std::size(KeptScenery::kRungs); ++i)
            Frame();
        if (fire)
            fire->m_intensity = 4.5f;  // between two rungs
        // The frame with the setting on (the processor adding the layer) against the GPU adding it.
        auto compare = [&](const char* what) {
            SCOPED_TRACE(what);
            const int before = GlowLayer::LayersAddedOnProcessor();
            Settings::Override("renderGlowOnProcessor", "1");
            const auto processor = Frame();
            EXPECT_EQ(KeptScenery::PiecesKept(), 2);
            EXPECT_EQ(GlowLayer::LayersAddedOnProcessor(), before + 1);
            Settings::Override("renderGlowOnProcessor", "0");
            const int onGpu = GlowLayer::LayersAdded();
            const auto gpu = Frame();
            EXPECT_EQ(GlowLayer::LayersAdded(), onGpu + 1) << "the GPU's layer";
            Settings::ClearOverrides();
            const Difference d = Compare(processor, gpu);
            EXPECT_LE(d.worst, 6) << "six glows over each other, each rounded";
            EXPECT_LT(d.mean, 0.5);
            return processor;
        };
        const auto frame = compare("glows between the quads");
        const int cx = kWidth / 2, cy = kHeight / 2;
        EXPECT_GT(At(frame, kWidth, kHeight, cx + 20, cy).g, 120) << "the glow lights up the back";
        EXPECT_LE(At(frame, kWidth, kHeight, cx, cy).g, 40) << "the front quad hides the glow behind it";
        EXPECT_GT(At(frame, kWidth, kHeight, cx, cy).r, 140);
        // Flakes blended over what is behind them, drawn before the glows (farther away).
        auto flake = std::make_shared<Material>("Potwise/Particle");
        flake->SetBlend(BlendMode::Transparent);
        ParticleSystem* flakes =
            StillParticles("Flakes", {1.2f, -1.8f, 6}, flake, {0.8f, 0.8f}, Vec4(0, 0, 1, 1), 3);
        compare("flakes hidden behind the back quad");
        flakes->GetTransform()->SetPosition({1.2f, -1.8f, 3});
        flakes->Clear();
        flakes->Emit(3);
        const auto flaked = compare("flakes showing");
        int blue = 0;
        for (size_t i = 0; i < flaked.size(); i += 4)
            blue += flaked[i + 2] > frame[i + 2] + 100;
        EXPECT_GT(blue, 20) << "the flakes show";
        if (ladder)
            rendertest::SaveForInspection("soft_glow_processor_flakes", flaked, kWidth, kHeight);
    }
}

// The processor's glows put the whole kept picture into the frame, which the picture's copy then
// leaves out: what the frame before drew outside the glows' reach does not stay.
TEST_F(GLTest, GlowsOnTheProcessorLeaveNothingOfTheFrameBeforeOutsideTheirReach) {
    Settings::Override("renderSamples", "1");
    ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight));
    Settings::ClearOverrides();
    Engine::Reset(1);
    MakeCamera();
    MakeObject("Back", Mesh::Quad(8.0f), Flat(Vec4(0.1f, 0.3f, 0.1f, 1)), {0, 0, 4});
    MakeObject("Front", Mesh::Quad(0.8f), Flat(Vec4(0.6f, 0.1f, 0.1f, 1)), {0, 0, 0});
    // Small glows of coarse texels round the middle; flakes in a corner, far from them.
    StillParticles("Glow", {0, 0, 1}, SoftGlowLook(8), {1.2f, 1.2f}, Vec4(1, 0.8f, 0.5f, 0.5f), 3);
    auto flake = std::make_shared<Material>("Potwise/Particle");
    flake->SetBlend(BlendMode::Transparent);
    ParticleSystem* flakes =
        StillParticles("Flakes", {1.5f, -2.2f, 3}, flake, {0.8f, 0.8f}, Vec4(0, 0, 1, 1), 3);
    for (int i = 0; i <= KeptScenery::kStillFrames + 1; ++i)
        Frame();
    const int before = GlowLayer::LayersAddedOnProcessor();
    const auto flaked = Frame();
    flakes->Clear();
    const auto processor = Frame();
    EXPECT_EQ(GlowLayer::LayersAddedOnProcessor(), before + 2);
    Settings::Override("renderGlowOnProcessor", "0");
    const auto gpu = Frame();
    Settings::ClearOverrides();
    int blue = 0;
    for (size_t i = 0; i < flaked.size(); i += 4)
        blue += flaked[i + 2] > gpu[i + 2] + 100;
    EXPECT_GT(blue, 20) << "the flakes showed in the frame before";
    const Difference d = Compare(processor, gpu);
    EXPECT_LE(d.worst, 6) << "no flakes left over";
    EXPECT_LT(d.mean, 0.5);
}
