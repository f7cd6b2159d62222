/*
 * Applies application-wide touch and frame-rate settings, and hides markers at start.
 */
#include "framework/motion/GameSetUp.h"

#include "engine/core/Application.h"
#include "engine/object/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace Tesmoor {

void GameSetUp::Awake() {
    engine::Application::SetMultiTouchEnabled(false);
    engine::Application::SetTargetFrameRate(60);
}

void Marker::Start() {
    // The object stays active; without a MeshRenderer nothing changes.
    if (auto* renderer = GetGameObject()->GetComponent<engine::MeshRenderer>())
        renderer->SetEnabled(false);
}

}  // namespace Tesmoor
