/*
 * Draws one scene in the desktop OpenGL context and again in an OpenGL ES one, and requires the
 * two pictures to agree within a small tolerance. DrawEverything builds the scene from nothing,
 * runs three frames, reads the pixels back and resets the engine, so the second call does not
 * depend on objects of the first context. Before comparing, the test makes sure the desktop
 * picture shows something, as two empty pictures would match too.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

using namespace engine;
using rendertest::GLTest;

namespace {

// Every drawing path once: a lit textured sphere under a key and a point light, transparent
// particles, the spray shader with a global texture, a render texture drawn back as a UI quad.
std::vector<uint8_t> DrawEverything() {
    // The fixed seed gives the particles the same random sequence in both runs; a different puff
    // would count as a difference between the contexts.
    Engine::Reset(1);
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform()->SetPosition({0, 0, -5});
    cam->AddComponent<Camera>()->m_fieldOfView = 45;
    GameObject* key = GameObject::Create("Key");
    key->GetTransform()->SetEulerAngles({30, -40, 0});
    key->AddComponent<Light>();
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->GetTransform()->SetPosition({1, 0, -1.5f});
    auto* point = lamp->AddComponent<Light>();
    point->m_type = LightType::Point;
    point->m_color = Vec4(1, 0.5f, 0.2f, 1);

    auto checker = std::make_shared<Texture2D>(8, 8, Color32{230, 200, 160, 255});
    for (int i = 0; i < 8; ++i)
        checker->SetPixel(i, i, {90, 60, 40, 255});
    auto lit = std::make_shared<Material>("Potwise/Lit");
    lit->SetMainTexture(checker);
    lit->SetFloat("_Glossiness", 0.5f);
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform()->SetPosition({-0.6f, 0, 0});
    ball->AddComponent<MeshFilter>()->m_mesh = Mesh::Sphere(1.0f);
    ball->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);

    // Set on the class and not on one material, so it is cleared separately at the end with
    // ClearGlobals.
    Material::SetGlobalTexture("_SprayTex", std::make_shared<Texture2D>(2, 2, Color32{0, 0, 0, 128}));
    auto spray = std::make_shared<Material>("Potwise/Spray");
    spray->SetTexture("_UnderTex", checker);
    GameObject* box = GameObject::Create("Box");
    box->GetTransform()->SetPosition({1.2f, -0.8f, 0});
    box->GetTransform()->SetEulerAngles({20, 30, 0});
    box->AddComponent<MeshFilter>()->m_mesh = Mesh::Cube(0.8f);
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(spray);

    auto* puff = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
    puff->m_bursts = {{0, 20}};
    puff->m_rateOverTime = 0;
    puff->m_startSize = {0.5f, 0.5f};

    RenderTexture target(16, 16);
    int pass = RenderPipeline::AddPass(RenderPipeline::kCanvasPass, [&] {
        RenderTarget::SetActive(&target);
        RenderTarget::Clear(true, true, Vec4(0.2f, 0.8f, 0.3f, 1));
        // The frame must be the target again before the quad is drawn, or the texture would be
        // sampled while being drawn into.
        RenderTarget::SetActive(nullptr);
        QuadDrawer::DrawRect(Rect(4, 4, 16, 16), &target, Vec4(1, 1, 1, 0.8f));
    });
    for (int i = 0; i < 3; ++i)
        Engine::Step(1.0 / 60.0);
    // The pass refers to the local target, so it has to go before this function returns.
    RenderPipeline::RemovePass(pass);
    auto pixels = GraphicsDevice::ReadPixels();
    Engine::Reset(1);
    Material::ClearGlobals();
    return pixels;
}

}  // namespace

TEST_F(GLTest, OpenGlEsContextDrawsTheSamePicture) {
    const std::vector<uint8_t> desktop = DrawEverything();
    ASSERT_TRUE(GraphicsDevice::InitHeadlessES(kWidth, kHeight)) << "no OpenGL ES 3.0 context";
    ASSERT_TRUE(GraphicsDevice::IsES());
    LogCapture log;
    const std::vector<uint8_t> es = DrawEverything();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    rendertest::SaveForInspection("portability_desktop", desktop, kWidth, kHeight);
    rendertest::SaveForInspection("portability_es", es, kWidth, kHeight);

    ASSERT_EQ(es.size(), desktop.size());
    // The picture is not empty: the green render-texture quad sits near the bottom-left corner and
    // the lit ball, the box and the puff cover a good part of the rest.
    const auto quad = rendertest::At(desktop, kWidth, kHeight, 12, 12);
    // At alpha 0.8 the quad gives 0.8 * 0.8 * 255 = 163 green and 0.2 * 0.8 * 255 = 41 red, 122
    // apart; the background's remaining fifth can take away at most 51, which still leaves 71.
    EXPECT_GT(quad.g, quad.r + 60) << "the render texture drawn back as a UI quad";
    // The opposite corner stands for the background; a pixel counts as drawn when its channels
    // differ from it by more than 30 in sum.
    const auto corner = rendertest::At(desktop, kWidth, kHeight, kWidth - 1, kHeight - 1);
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto p = rendertest::At(desktop, kWidth, kHeight, x, y);
            drawn += (std::abs(p.r - corner.r) + std::abs(p.g - corner.g) + std::abs(p.b - corner.b)) > 30;
        }
    }
    EXPECT_GT(drawn, kWidth * kHeight / 8) << "the ball, the box and the puff are drawn";
    int worst = 0, differing = 0;
    for (size_t i = 0; i < es.size(); ++i) {
        const int d = std::abs(int(es[i]) - int(desktop[i]));
        worst = std::max(worst, d);
        // Counts bytes, not pixels. Fewer than one in 200 may be off by more than 8: for a 100 x
        // 100 picture, fewer than 200 of 40000. The worst difference is printed on failure but has
        // no limit of its own.
        differing += d > 8;
    }
    // Precision may differ by a few steps, the picture may not.
    EXPECT_LT(differing, int(es.size() / 200)) << "worst channel difference " << worst;
}
