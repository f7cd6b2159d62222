/*
 * Builds a demo scene in code: a camera with two lights, a turning pot, rising sparkles and a
 * small canvas with a button that counts clicks. Registration hands the builder to the scene
 * manager under a name and the state function to the state dump, and creates none of these objects
 * itself. The building steps pass nothing to each other. The state function later finds the
 * turntable and the button by component type, so it holds no pointers into a scene that may have
 * gone.
 */
#include "app/showcase/Showcases.h"

#include <memory>

#include "app/showcase/LevelViewer.h"
#include "app/showcase/ShowcaseButton.h"
#include "app/showcase/Turntable.h"
#include "engine/core/AssetPaths.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"
#include "engine/runtime/StateDump.h"
#include "engine/scene/GltfTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIFactory.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;

constexpr const char* kShowcasePot = "Levels/Level7.gltf";

void AddCameraAndLights() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->m_isMain = true;
    camera->m_fieldOfView = 40.0f;
    camera->m_backgroundColor = Vec4(0.96f, 0.87f, 0.74f, 1.0f);
    cameraObject->GetTransform()->SetPosition({0.0f, 1.7f, -7.5f});
    // Aimed after the position is set, because the direction depends on where the camera stands:
    // 0.5 down over 7.5 forward, a tilt of about 4 degrees.
    cameraObject->GetTransform()->LookAt({0.0f, 1.2f, 0.0f});

    GameObject* key = GameObject::Create("Key Light");
    auto* sun = key->AddComponent<engine::Light>();
    sun->m_type = engine::LightType::Directional;
    sun->m_color = Vec4(1.0f, 0.96f, 0.88f, 1.0f);
    sun->m_intensity = 1.0f;
    key->GetTransform()->SetEulerAngles({40.0f, 35.0f, 0.0f});

    GameObject* glow = GameObject::Create("Point Light");
    auto* point = glow->AddComponent<engine::Light>();
    point->m_type = engine::LightType::Point;
    point->m_color = Vec4(1.0f, 0.55f, 0.25f, 1.0f);
    point->m_intensity = 3.0f;
    // The light stands about 2 units from the pot's vertical axis (the root of 1.5 squared plus
    // 1.3 squared), so a range of 3.5 reaches past it.
    point->m_range = 3.5f;
    glow->GetTransform()->SetPosition({-1.5f, 0.6f, -1.3f});
}

// The finished pot of a baked level, or a plain clay ball when the content is missing.
void AddTurningPot() {
    GameObject* pot = GameObject::Create("ShowcasePot");
    pot->GetTransform()->SetPosition({0.0f, 0.0f, 0.0f});
    // Added before the mesh is chosen, so the baked pot and the ball both turn, and the state dump
    // finds either one through this component.
    pot->AddComponent<Turntable>();
    auto* filter = pot->AddComponent<engine::MeshFilter>();
    auto* renderer = pot->AddComponent<engine::MeshRenderer>();

    std::string error;
    auto file = engine::AssetPaths::Find(kShowcasePot);
    auto prefab =
        file ? engine::GltfTemplate::Load(*file, error, engine::GltfTemplate::Options{true}) : nullptr;
    // The template's child is read where it sits, and only its mesh and material are taken over.
    // No file, a null template or no child at this path all leave the pointer null and lead to the
    // ball.
    engine::Transform* finished = prefab ? prefab->Root()->GetTransform()->Find("Pot/Pot_Final") : nullptr;
    if (finished && finished->GetGameObject()->GetComponent<engine::MeshFilter>()) {
        filter->m_mesh = finished->GetGameObject()->GetComponent<engine::MeshFilter>()->m_mesh;
        renderer->SetSharedMaterial(
            finished->GetGameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial());
    } else {
        filter->m_mesh = engine::Mesh::Sphere(1.0f, 48, 32);
        auto clay = std::make_shared<engine::Material>("Potwise/Lit");
        clay->SetColor(Vec4(0.78f, 0.48f, 0.33f, 1.0f));
        renderer->SetSharedMaterial(clay);
        // Only the ball is raised: the baked pot keeps the origin set above, while a sphere of
        // radius 1 about its own centre needs y = 1 to rest on y = 0.
        pot->GetTransform()->SetPosition({0.0f, 1.0f, 0.0f});
    }
}

void AddSparkles() {
    GameObject* sparkles = GameObject::Create("Sparkles");
    sparkles->GetTransform()->SetPosition({0.0f, 0.1f, -0.2f});
    // A pitch of -90 degrees turns the forward axis straight up, so the cone set below opens
    // upward.
    sparkles->GetTransform()->SetEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* ps = sparkles->AddComponent<engine::ParticleSystem>();
    // At 24 a second and lifetimes of 1.2 to 2.0 s, about 24 * 1.6 = 38 sparkles are alive at
    // once, and no more than about 48. Raising the rate or the lifetime raises that number in
    // proportion.
    ps->m_rateOverTime = 24.0f;
    ps->m_startLifetime = Vec2(1.2f, 2.0f);
    ps->m_startSpeed = Vec2(0.8f, 1.6f);
    ps->m_startSize = Vec2(0.10f, 0.22f);
    ps->m_startColor = Vec4(1.0f, 0.85f, 0.45f, 1.0f);
    ps->m_startColorMax = Vec4(1.0f, 0.65f, 0.30f, 1.0f);
    // Alpha 0 at the end makes a sparkle fade out over its life instead of vanishing at full
    // strength.
    ps->m_colorOverLifetimeEnd = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    // A negative factor turns gravity into a slight lift, a twentieth of its normal strength.
    ps->m_gravityModifier = -0.05f;
    ps->m_shape = engine::ParticleShape::Cone;
    ps->m_shapeRadius = 1.0f;
    ps->m_coneAngle = 20.0f;
    auto material = std::make_shared<engine::Material>("Potwise/Particle");
    material->SetMainTexture(engine::RenderAssets::LoadTexture("Textures/particle_sparkle"));
    // Additive colours sum to the same result in any order, so overlapping sparkles need no
    // sorting among themselves.
    material->SetBlend(engine::BlendMode::Additive);
    ps->m_material = material;
}

void AddInterface() {
    GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    ui::Canvas* canvas = ui::UIFactory::CreateCanvas("Canvas");
    GameObject* root = canvas->GetGameObject();
    const Vec4 ink(0.36f, 0.22f, 0.14f, 1.0f);
    // Each call gives an anchor, an offset from it and a size. Anchor (0.5, 1) with offset -150
    // hangs below the middle of the top edge; anchor (0.5, 0) with +300 stands above the bottom.
    ui::UIFactory::CreateRichLabel(root, "LevelCaption", {0.5f, 1.0f}, {0.0f, -150.0f}, {400.0f, 160.0f},
                                   "<size=20>Level\n</size>12", 72.0f)
        ->SetColor(ink);
    ui::UIFactory::CreateRichLabel(root, "Coins", {1.0f, 1.0f}, {-130.0f, -60.0f}, {220.0f, 70.0f},
                                   "<sprite=0> 250", 44.0f)
        ->SetColor(ink);
    ui::UIFactory::CreateImage(root, "ProgressBack", {0.5f, 0.0f}, {0.0f, 300.0f}, {520.0f, 44.0f},
                               Vec4(1.0f), ui::Sprite::Load("UI/progress_back"));
    // Shares its anchor, offset and size with the back bar so that the two line up; change them
    // together.
    ui::Image* fill =
        ui::UIFactory::CreateImage(root, "ProgressFill", {0.5f, 0.0f}, {0.0f, 300.0f}, {520.0f, 44.0f},
                                   Vec4(1.0f), ui::Sprite::Load("UI/progress_fill"));
    // The fill amount counts only in this mode: 0.65 of a bar 520 wide shows 338 of it, cut
    // horizontally.
    fill->SetType(ui::Image::Type::Filled);
    fill->SetFillMethod(ui::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.65f);
    ui::Button* button = ui::UIFactory::CreateButton(root, "TapButton", {0.5f, 0.0f}, {0.0f, 150.0f},
                                                     {360.0f, 120.0f}, Vec4(1.0f), "TAP ME", 48.0f);
    if (auto* image = button->GetGameObject()->GetComponent<ui::Image>())
        image->SetSprite(ui::Sprite::Load("UI/button_green"));
    auto* counter = button->GetGameObject()->AddComponent<ShowcaseButton>();
    // The caption is looked up by the child name Text. Without such a child the reference is
    // empty, and the click counter is still added.
    counter->m_caption = engine::Ref<ui::Label>(button->GetGameObject()->GetTransform()->Find("Text")
                                                    ? button->GetGameObject()
                                                          ->GetTransform()
                                                          ->Find("Text")
                                                          ->GetGameObject()
                                                          ->GetComponent<ui::Label>()
                                                    : nullptr);
}

// The scene argument goes unused, since the objects are made through GameObject::Create, which is
// not told a scene.
void BuildEngineShowcase(engine::Scene&) {
    AddCameraAndLights();
    AddTurningPot();
    AddSparkles();
    AddInterface();
}

// A key is present only when its component is found, so a scene with neither gives an empty object
// and readers must treat each key as optional. The ordered type keeps the keys in the order they
// are added here.
nlohmann::ordered_json ShowcaseState() {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    if (auto* table = GameObject::FindObjectOfType<Turntable>()) {
        state["yaw"] = table->Yaw();
        state["swipeTaps"] = table->m_taps;
    }
    if (auto* button = GameObject::FindObjectOfType<ShowcaseButton>())
        state["buttonClicks"] = button->m_clicks;
    return state;
}

}  // namespace

void RegisterShowcases() {
    // RegisterAllScenes has already made this call by the time it gets here, so registering the
    // loaders must stay harmless when repeated.
    engine::RenderAssets::RegisterLoaders();
    engine::SceneManager::Register("EngineShowcase", BuildEngineShowcase);
    RegisterLevelViewer();
    engine::StateDump::AddSection("showcase", ShowcaseState);
}

}  // namespace app
