// The kiln and spray gun models as the play scene shows them: a brick kiln open towards the camera
// with its sooty inside and embers, and a gun whose paint cup shows the paint.

#include <gtest/gtest.h>

#include "engine/core/AssetPaths.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GltfTemplate.h"
#include "game/GameKinds.h"
#include "game/stages/SprayGun.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using rendertest::At;
using rendertest::Rgba;

namespace {

constexpr int kW = 270, kH = 360;

// Returns null after recording a failure, because the fatal ASSERT macros cannot be used in a
// function that returns a value. Callers assert on the result before they use it.
GameObject* Place(const char* model) {
    auto file = AssetPaths::Find(std::string("Models/") + model + ".gltf");
    EXPECT_TRUE(file) << model << " is not baked";
    if (!file)
        return nullptr;
    std::string error;
    auto prefab = GltfTemplate::Load(*file, error);
    EXPECT_TRUE(prefab) << error;
    return prefab ? GameObject::Instantiate(prefab->Root()) : nullptr;
}

// Light and ambient colours are fixed because the tests judge colours by thresholds; the ambient
// part keeps faces turned away from the light from going black.
void Lights() {
    GameObject* key = GameObject::Create("Key");
    key->GetTransform()->SetEulerAngles(Vec3(35, 30, 0));
    key->AddComponent<Light>()->m_intensity = 1.1f;
    RenderSettings::SetAmbientSkyColor(Vec4(0.55f, 0.55f, 0.6f, 1));
    RenderSettings::SetAmbientGroundColor(Vec4(0.3f, 0.25f, 0.2f, 1));
}

// Also returns the camera, so that a test can turn world points into the pixels to sample.
Camera* Eye(const Vec3& at, const Vec3& lookAt) {
    GameObject* o = GameObject::Create("Camera");
    o->GetTransform()->SetPosition(at);
    o->GetTransform()->LookAt(lookAt);
    auto* c = o->AddComponent<Camera>();
    c->m_backgroundColor = Vec4(0.2f, 0.3f, 0.45f, 1);
    c->m_isMain = true;
    return c;
}

std::vector<uint8_t> Frame() {
    Engine::Step(1.0 / 60.0);
    return GraphicsDevice::ReadPixels();
}

// Red must lead green by more than 25, and green must exceed blue: (150, 90, 70) passes and any
// grey fails. The background, about (51, 77, 115), fails too, so a sample that misses the model
// cannot pass as brick.
bool Brick(const Rgba& c) {
    return c.r > c.g + 25 && c.g > c.b;
}

}  // namespace

// Larger pictures than the other render tests: the models' shapes must be seen.
class PropsRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        ASSERT_TRUE(GraphicsDevice::InitHeadless(kW, kH)) << "no offscreen GL context";
        Engine::Reset(1);
        RenderPipeline::Install();
        RenderSettings::Reset();
        Material::ClearGlobals();
        Potwise::RegisterGameKinds();
        // Comes after both resets, which would otherwise drop the light object and the ambient
        // colours.
        Lights();
    }
    void TearDown() override {
        Engine::Reset(1);
        GraphicsDevice::Shutdown();
    }
};

TEST_F(PropsRenderTest, TheKilnIsABrickDomeOpenTowardsTheCamera) {
    ASSERT_TRUE(Place("Kiln"));
    Camera* camera = Eye(Vec3(0, 2.4f, -8.5f), Vec3(0, 1.6f, 0));
    const auto image = Frame();
    rendertest::SaveForInspection("kiln", image, kW, kH);
    // The shell's flanks and the chimney are brick; through the opening the dark inside shows.
    const Vec3 flank = camera->WorldToScreenPoint(Vec3(-1.75f, 1.0f, -0.4f));
    const Vec3 crown = camera->WorldToScreenPoint(Vec3(0.0f, 4.1f, -0.55f));
    // This point lies beyond the kiln's middle as seen from the camera at z = -8.5. Its pixel
    // shows whatever comes first on the way there: the dark inside if the opening is clear, or lit
    // brick if the shell were closed.
    const Vec3 inside = camera->WorldToScreenPoint(Vec3(0.0f, 1.2f, 1.6f));
    const Rgba f = At(image, kW, kH, int(flank.x), int(flank.y));
    const Rgba c = At(image, kW, kH, int(crown.x), int(crown.y));
    const Rgba i = At(image, kW, kH, int(inside.x), int(inside.y));
    EXPECT_TRUE(Brick(f)) << f;
    EXPECT_TRUE(Brick(c)) << c;
    EXPECT_LT(rendertest::Luma(i), rendertest::Luma(f)) << "the inside is sooty " << i << " against " << f;
    // Rows count from the bottom, so this is a pixel near the top left corner. The background's
    // blue is 0.45 x 255 = 114.75, stored as 115.
    const Rgba sky = At(image, kW, kH, 2, kH - 2);
    EXPECT_EQ(sky.b, 115) << "the background above the kiln";
}

TEST_F(PropsRenderTest, TheSprayGunAimsAtItsRootAndCarriesTheShake) {
    GameObject* gun = Place("SprayGun");
    ASSERT_TRUE(gun);
    // Relies on the child's name in the baked file; renaming it there breaks this lookup.
    GameObject* model = gun->GetTransform()->Find("SprayGun_Model")->GetGameObject();
    EXPECT_NE(model->GetComponent<SprayGun>(), nullptr) << "the model shakes, the root is moved";
    // The nozzle points from the model along +Z at the root.
    EXPECT_LT(model->GetTransform()->Position().z, -1.0f);
    Camera* camera = Eye(Vec3(1.4f, 0.2f, -3.6f), model->GetTransform()->Position());
    const auto image = Frame();
    rendertest::SaveForInspection("spray_gun", image, kW, kH);
    // The cup is given in the model's own space and carried through its transform, so the sampled
    // pixel follows the model wherever it is placed under the root.
    const Vec3 cup = camera->WorldToScreenPoint(model->GetTransform()->TransformPoint(Vec3(0, 0.2f, -0.02f)));
    const Rgba p = At(image, kW, kH, int(cup.x), int(cup.y));
    // Orange has far more red than blue, whereas the background has more blue than red, so a
    // sample beside the cup fails.
    EXPECT_GT(p.r, p.b + 80) << "the orange paint in the cup " << p;
}
