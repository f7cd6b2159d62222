#include "app/showcase/Showcases.h"

#include "app/showcase/Turntable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateDump.h"
#include "engine/core/Transform.h"

namespace app {
namespace {

void BuildEngineShowcase(engine::Scene&) {
    engine::GameObject* pot = engine::GameObject::Create("ShowcasePot");
    pot->GetTransform()->SetPosition({0.0f, 0.0f, 4.0f});
    pot->AddComponent<Turntable>();
}

nlohmann::ordered_json ShowcaseState() {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    if (auto* table = engine::GameObject::FindObjectOfType<Turntable>()) {
        state["yaw"] = table->Yaw();
        state["taps"] = table->m_taps;
    }
    return state;
}

}  // namespace

void RegisterShowcases() {
    engine::SceneManager::Register("EngineShowcase", BuildEngineShowcase);
    engine::StateDump::AddSection("showcase", ShowcaseState);
}

}  // namespace app
