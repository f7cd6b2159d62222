/*
 * Builds and runs a scene for looking at one level template, chosen by the launch.level and
 * launch.special settings. RegisterLevelViewer must run first, as it declares those settings and
 * registers the scene builder and the state section. The builder makes the buttons and caption,
 * stages the template and hands it to the LevelViewer component, which shows its first view in
 * Start. Taps and autoplay both go through Show, which keeps m_view, m_group, the visible pieces
 * and the caption in step.
 */
#include "app/showcase/LevelViewer.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/showcase/Turntable.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/runtime/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIFactory.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vec4;
namespace ui = engine::ui;

void AddViewButton(GameObject* root, LevelViewer* viewer, const char* name, const char* caption, float x,
                   LevelView view) {
    ui::Button* button = ui::UIFactory::CreateButton(root, name, {0.5f, 0.0f}, {x, 110.0f}, {210.0f, 100.0f},
                                                     Vec4(1.0f), caption, 34.0f);
    if (auto* image = button->GetGameObject()->GetComponent<ui::Image>()) {
        image->SetSprite(
            ui::Sprite::Load(view == LevelView::Finished ? "UI/button_orange" : "UI/button_green"));
    }
    // The listener keeps a Ref and tests it at each click, so a tap does nothing once the
    // reference is empty.
    engine::Ref<LevelViewer> target(viewer);
    button->OnClick().AddListener([target, view] {
        if (target)
            target->Show(view);
    });
}

void BuildLevelViewer(engine::Scene&) {
    const int level = engine::Settings::GetInt("launch.level", 1);
    const int special = engine::Settings::GetInt("launch.special", -1);
    const std::string name = LevelTemplateName(level, special);

    GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    GameObject* host = GameObject::Create("LevelViewer");
    auto* viewer = host->AddComponent<LevelViewer>();
    viewer->m_template = name;

    // The interface is built before the template is loaded, so that a failed load has a caption to
    // report in.
    ui::Canvas* canvas = ui::UIFactory::CreateCanvas("Canvas");
    GameObject* root = canvas->GetGameObject();
    ui::Label* caption = ui::UIFactory::CreateLabel(root, "Caption", {0.5f, 1.0f}, {0.0f, -90.0f},
                                                    {680.0f, 120.0f}, name, 40.0f);
    caption->SetColor(Vec4(0.36f, 0.22f, 0.14f, 1.0f));
    viewer->m_caption = caption;
    AddViewButton(root, viewer, "AssembledButton", "POT", -230.0f, LevelView::Assembled);
    AddViewButton(root, viewer, "LooseButton", "SHARDS", 0.0f, LevelView::Loose);
    AddViewButton(root, viewer, "FinishedButton", "FINISHED", 230.0f, LevelView::Finished);

    std::string error;
    auto prefab = LoadLevelTemplate(name, error);
    if (!prefab) {
        engine::Log::System(engine::LogLevel::Error, "LevelViewer: " + name + " cannot be shown: " + error);
        // m_level stays empty on this path, so UpdateCaption returns early and does not overwrite
        // this message.
        caption->SetText(name + " is not available");
        return;
    }
    GameObject* staged = StageLevel(*prefab);
    viewer->m_level = staged;
    // The turntable sits on the Pot rather than the level's root, so the loose shards under Parts
    // do not turn with it.
    if (engine::Transform* pot = staged->GetTransform()->Find("Pot")) {
        pot->GetGameObject()->AddComponent<Turntable>()->m_degreesPerSecond = 15.0f;
    }
}

nlohmann::ordered_json ViewerState() {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    if (auto* viewer = GameObject::FindObjectOfType<LevelViewer>()) {
        state["template"] = viewer->m_template;
        state["loaded"] = static_cast<bool>(viewer->m_level);
        state["view"] = LevelViewName(viewer->m_view);
        state["group"] = viewer->m_group;
        // Both counts accept a null level and report 0, so the section can be written when loading
        // failed. Without a viewer in the scene it is an empty object.
        state["groups"] = LevelGroupCount(viewer->m_level.Get());
        state["shards"] = LevelShardCount(viewer->m_level.Get());
    }
    return state;
}

}  // namespace

void LevelViewer::Start() {
    if (m_level)
        ShowLevelView(m_level.Get(), m_view, m_group);
    UpdateCaption();
}

// Each view lasts about three seconds. A level with 2 groups goes Assembled, group 0, group 1,
// Finished, and after some 12 seconds the next level loads. A tap changes the view but does not
// restart the timer.
void LevelViewer::Update() {
    if (engine::Settings::GetString("autoplay") != "1")
        return;
    constexpr float kSecondsPerView = 3.0f;
    m_autoplayTimer += engine::Time::DeltaTime();
    if (m_autoplayTimer < kSecondsPerView)
        return;
    m_autoplayTimer = 0.0f;
    const int groups = std::max(1, LevelGroupCount(m_level.Get()));
    if (m_view == LevelView::Assembled) {
        Show(LevelView::Loose);
    } else if (m_view == LevelView::Loose && m_group + 1 < groups) {
        // Show moves to the next group when the loose view is already on; the test above stops
        // this before it would wrap to group 0.
        Show(LevelView::Loose);
    } else if (m_view == LevelView::Loose) {
        Show(LevelView::Finished);
    } else {
        // The next level, or the first again after the last one that was baked.
        const int level = engine::Settings::GetInt("launch.level", 1);
        std::string error;
        // The template is loaded only to learn whether it exists; the reloaded scene loads it
        // again for itself.
        const bool next = LoadLevelTemplate(LevelTemplateName(level + 1, -1), error) != nullptr;
        engine::Settings::Override("launch.level", std::to_string(next ? level + 1 : 1));
        // A special number left in place would win over the level in LevelTemplateName, and the
        // same special template would come up again.
        engine::Settings::Override("launch.special", "-1");
        engine::SceneManager::LoadScene("LevelViewer");
    }
}

void LevelViewer::Show(LevelView view) {
    if (!m_level)
        return;
    // Tapping the loose view again goes on to the next group.
    if (view == LevelView::Loose && m_view == LevelView::Loose) {
        // With 3 groups, repeated taps show groups 0, 1, 2 and then 0 again. Coming from another
        // view always starts at group 0.
        m_group = (m_group + 1) % std::max(1, LevelGroupCount(m_level.Get()));
    } else if (view == LevelView::Loose) {
        m_group = 0;
    }
    // Set only now, because the choice of group above needs the previous view, while the caption
    // below needs the new one.
    m_view = view;
    ShowLevelView(m_level.Get(), m_view, m_group);
    UpdateCaption();
}

void LevelViewer::UpdateCaption() {
    if (!m_caption || !m_level)
        return;
    const int shards = LevelShardCount(m_level.Get());
    const int groups = LevelGroupCount(m_level.Get());
    std::string text = fmt::format("{}  {} shards, {} groups", m_template, shards, groups);
    // Groups count from 0 inside and from 1 on screen: m_group 1 of 3 reads "group 2 of 3".
    if (m_view == LevelView::Loose)
        text += fmt::format("\ngroup {} of {}", m_group + 1, groups);
    m_caption->SetText(text);
}

void RegisterLevelViewer() {
    using Kind = engine::SettingRule::Kind;
    engine::Settings::Declare("launch.level", {Kind::Integer, 1, 1000000, {}});
    // -1 has to be accepted, as it stands for no special level and Update writes it back.
    engine::Settings::Declare("launch.special", {Kind::Integer, -1, 1000000, {}});
    // The name must match the one Update passes to LoadScene when it moves on.
    engine::SceneManager::Register("LevelViewer", BuildLevelViewer);
    engine::StateDump::AddSection("levelViewer", ViewerState);
}

}  // namespace app
