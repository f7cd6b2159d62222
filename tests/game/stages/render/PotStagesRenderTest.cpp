// A real level's pot through the kiln and spray stages, on real GL: clay before firing, the fired
// colour after it, and once it is sprayed all over it looks as its finished look does.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AssetPaths.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GltfTemplate.h"
#include "game/GameKinds.h"
#include "game/pottery/PotteryObject.h"
#include "game/stages/KRPaintTexOnTop.h"
#include "game/stages/SprayController.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using rendertest::At;
using rendertest::Rgba;

namespace {

// The offscreen surface, the pixel lookup and the saved pictures all use this size; At needs the
// real one to find the right pixel.
constexpr int kW = 180, kH = 240;

// Mean colour of a small patch on the pot's front.
Rgba Patch(const std::vector<uint8_t>& image, int cx, int cy) {
    // Averages 9 x 9 = 81 pixels, so that a single odd pixel or a shading step hardly matters.
    // Nothing clips the patch, so its centre must lie at least 4 pixels inside the picture.
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = cy - 4; y <= cy + 4; ++y) {
        for (int x = cx - 4; x <= cx + 4; ++x) {
            const Rgba c = At(image, kW, kH, x, y);
            r += c.r, g += c.g, b += c.b, ++n;
        }
    }
    return {r / n, g / n, b / n, 255};
}

// Sums the differences of the three colour channels, from 0 for equal colours to 765 for black
// against white. A limit of 12 thus allows an average of 4 per channel.
int Distance(const Rgba& a, const Rgba& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

class PotStagesRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        // A fatal failure here makes the test framework skip the test body, so nothing draws
        // without a context; TearDown still runs.
        ASSERT_TRUE(GraphicsDevice::InitHeadless(kW, kH)) << "no offscreen GL context";
        Engine::Reset(1);
        RenderPipeline::Install();
        RenderSettings::Reset();
        Material::ClearGlobals();
        RenderAssets::RegisterLoaders();
        // Must come before the level is loaded, because the test looks up the game's own
        // components on the objects made from the file.
        Potwise::RegisterGameKinds();
    }
    void TearDown() override {
        // The scene goes first, while the GL context still exists, so that objects holding GPU
        // resources are not destroyed after it.
        Engine::Reset(1);
        Material::ClearGlobals();
        GraphicsDevice::Shutdown();
    }
    std::vector<uint8_t> Frame(const char* name) {
        // The step draws the frame, and the pixels are read straight after it. Changes made to the
        // scene show up only in the next call.
        Engine::Step(1.0 / 60.0);
        auto image = GraphicsDevice::ReadPixels();
        rendertest::SaveForInspection(name, image, kW, kH);
        return image;
    }
};

TEST_F(PotStagesRenderTest, ClayThenFiredThenSprayedAllOverLikeTheFinishedLook) {
    auto file = AssetPaths::Find("Levels/Level1.gltf");
    ASSERT_TRUE(file);
    std::string error;
    auto prefab = GltfTemplate::Load(*file, error, GltfTemplate::Options{true});
    ASSERT_TRUE(prefab) << error;
    GameObject* level = GameObject::Instantiate(prefab->Root());
    // Leaves the pot without the level's parts, which could otherwise cover the patch being
    // measured.
    level->GetTransform()->Find("Parts")->GetGameObject()->SetActive(false);
    auto* pot = level->GetTransform()->Find("Pot")->GetGameObject()->GetComponent<Potwise::PotteryObject>();
    pot->SetUp(false);

    GameObject* eye = GameObject::Create("Camera");
    eye->GetTransform()->SetPosition(Vec3(0, 1.2f, -6.5f));
    auto* camera = eye->AddComponent<Camera>();
    camera->m_isMain = true;
    camera->m_backgroundColor = Vec4(0.1f, 0.1f, 0.12f, 1);
    GameObject* key = GameObject::Create("Key");
    key->GetTransform()->SetEulerAngles(Vec3(30, 20, 0));
    key->AddComponent<Light>();
    // One point on the pot's front is turned into a pixel once. The camera does not move
    // afterwards, so every patch below shows the same spot and differs only by the pot's look.
    const Vec3 front = camera->WorldToScreenPoint(Vec3(0, 1.1f, -0.8f));
    const int cx = int(front.x), cy = int(front.y);

    pot->ShowFiringObject();
    const Rgba clay = Patch(Frame("pot_clay"), cx, cy);
    Potwise::ObjectFinal* final = pot->m_finalObject;
    const Vec4 firing(0.55f, 0.2f, 0.12f, 1.0f);
    // Fires the pot by direct calls, one a frame, until the pot itself reports that it is done; no
    // kiln controller takes part.
    while (!final->IsFiringFinished()) {
        final->OnFiring(firing, 1.5f);
        Engine::Step(1.0 / 60.0);
    }
    const Rgba fired = Patch(Frame("pot_fired"), cx, cy);
    EXPECT_GT(Distance(clay, fired), 40) << clay << " then " << fired;
    EXPECT_LT(fired.g, clay.g) << "darker and redder in the kiln";

    pot->ShowSprayObject();
    const Rgba unsprayed = Patch(Frame("pot_spray_start"), cx, cy);
    EXPECT_LT(Distance(unsprayed, fired), 20) << "the fired colour carries over to the spray material";
    // Spray the whole layer.
    auto* spray = GameObject::Create("Spray")->AddComponent<Potwise::SprayController>();
    // A solid 64 x 64 splash, so a grid of 8 x 8 stamps covers the 512 x 512 layer.
    spray->m_splashTexWidth = spray->m_splashTexHeight = 64;
    spray->m_alphas.assign(64 * 64, 1.0f);
    auto* layer = final->GetGameObject()->GetComponent<Potwise::KRPaintTexOnTop>();
    // The added 0.001 is about half a texel (0.512). The first centre becomes 33.012, which puts
    // the stamp's origin at (1, 1) instead of (0, 0); a first stamp at (0, 0) would be skipped as
    // a repeat of the initial origin. The last stamps then cover 449..512, and texel 512 wraps to
    // 0, so no gap is left.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            layer->PaintOn(Vec2((x * 64 + 32.5f) / 512 + 0.001f, (y * 64 + 32.5f) / 512 + 0.001f), *spray);
    const Rgba sprayed = Patch(Frame("pot_sprayed"), cx, cy);
    // Switches to the finished look itself, which serves as the reference for the sprayed pot at
    // the same pixel.
    final->EnableFinal();
    const Rgba finished = Patch(Frame("pot_finished"), cx, cy);
    EXPECT_GT(Distance(sprayed, fired), 40) << "the paint shows";
    EXPECT_LT(Distance(sprayed, finished), 12)
        << sprayed << " sprayed against the finished look " << finished;
}
