// The painters on real GL: the spray material shows the finished look only where the paint layer
// is covered, the layer sends only the rows a stamp changed, and the render-texture painter darkens
// what it stamps.

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/stages/IndentDraw.h"
#include "game/stages/KRPaintTexOnTop.h"
#include "game/stages/SprayController.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using rendertest::At;

namespace {

struct Rgb {
    int r, g, b;
};

constexpr int kW = 96, kH = 128;  // the GL test frame

Rgb Mean(const std::vector<uint8_t>& image, int x0, int x1, int y0, int y1) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            auto c = At(image, kW, kH, x, y);
            r += c.r, g += c.g, b += c.b, ++n;
        }
    }
    return {int(r / n), int(g / n), int(b / n)};
}

}  // namespace

class PaintRenderTest : public rendertest::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        GameObject* eye = GameObject::Create("Camera");
        eye->GetTransform()->SetPosition({0, 0, -2});
        auto* camera = eye->AddComponent<Camera>();
        camera->m_backgroundColor = Vec4(0, 0, 0, 1);
        camera->m_isMain = true;
        // A pot wall seen square on: the spray material over a green finished texture, fired red.
        m_wall = GameObject::Create("Wall");
        m_wall->AddComponent<MeshFilter>()->m_mesh = Mesh::Quad(2.0f);
        auto material = std::make_shared<Material>("Potwise/Spray");
        material->SetColor(Vec4(0.8f, 0.1f, 0.1f, 1.0f));
        material->SetTexture("_UnderTex", std::make_shared<Texture2D>(4, 4, Color32{30, 200, 60, 255}));
        m_wall->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        m_layer = m_wall->AddComponent<Potwise::KRPaintTexOnTop>();
        m_spray = GameObject::Create("Spray")->AddComponent<Potwise::SprayController>();
        m_spray->m_splashTexWidth = m_spray->m_splashTexHeight = 64;
        m_spray->m_alphas.assign(64 * 64, 1.0f);
    }
    std::vector<uint8_t> Frame() {
        Engine::Step(1.0 / 60.0);
        return GraphicsDevice::ReadPixels();
    }
    GameObject* m_wall = nullptr;
    Potwise::KRPaintTexOnTop* m_layer = nullptr;
    Potwise::SprayController* m_spray = nullptr;
};

TEST_F(PaintRenderTest, SprayedTexelsShowTheFinishedLookTheRestTheFiredColour) {
    Frame();  // the layer's GPU copy now exists
    // Paint the left half of the layer, 64 x 64 stamps side by side.
    const int64_t before = m_layer->GetTex()->UploadedTexels();
    m_layer->PaintOn(Vec2(96.5f / 512, 32.5f / 512), *m_spray);
    EXPECT_EQ(m_layer->GetTex()->UploadedTexels() - before, 64 * 512) << "only the 64 rows stamped";
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 8; ++y)
            m_layer->PaintOn(Vec2((x * 64 + 32.5f) / 512, (y * 64 + 32.5f) / 512), *m_spray);
    }
    const std::vector<uint8_t> image = Frame();
    rendertest::SaveForInspection("spray_half_painted", image, kWidth, kHeight);
    // The quad fills the middle of the picture; u grows to the right.
    const Rgb painted = Mean(image, 22, 44, 50, 78);
    const Rgb bare = Mean(image, 52, 74, 50, 78);
    EXPECT_GT(painted.g, painted.r + 40) << "the finished green where paint lies";
    EXPECT_GT(bare.r, bare.g + 40) << "the fired red elsewhere";
}

TEST_F(PaintRenderTest, TheRenderTexturePainterDarkensWhatItStamps) {
    GameObject* o = GameObject::Create("Indent");
    o->SetActive(false);
    auto* draw = o->AddComponent<IndentSurface::IndentDraw>();
    draw->texture = std::make_shared<Texture2D>(512, 512, Color32{255, 255, 255, 255});
    draw->stampTexture = std::make_shared<Texture2D>(32, 32, Color32{255, 255, 255, 255});
    draw->mat = std::make_shared<Material>("Potwise/Stamp");
    o->SetActive(true);
    EXPECT_FALSE(draw->IsFinished(1)) << "a white surface has nothing dark";
    draw->DrawAt(100.0f, 60.0f, 1.0f);
    auto pixels = draw->GetRTPixels();
    EXPECT_LE(pixels->GetPixel(100, 60).r, 12) << "stamped at (100, 60) from the bottom";
    EXPECT_LE(pixels->GetPixel(86, 46).r, 12);
    EXPECT_EQ(pixels->GetPixel(100, 100).r, 255);
    EXPECT_EQ(pixels->GetPixel(300, 300).r, 255);
    EXPECT_TRUE(draw->IsFinished(1024)) << "one 32 x 32 stamp";
    EXPECT_FALSE(draw->IsFinished(1025));
    draw->DrawAt(480.0f, 60.0f, 1.0f);
    EXPECT_FALSE(draw->IsFinished(1025)) << "stamps outside the counted 430 x 400 region do not count";
}
