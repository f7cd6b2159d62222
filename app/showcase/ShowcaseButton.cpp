/*
 * Listens to the button on its own object from Start on, and turns clicks into a count, a caption
 * and a scale pulse played by Update.
 */
#include "app/showcase/ShowcaseButton.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"

namespace app {

void ShowcaseButton::Start() {
    auto* button = GetGameObject()->GetComponent<engine::ui::Button>();
    if (!button)
        return;
    button->OnClick().AddListener([this] {
        ++m_clicks;
        m_bounce = 1.0f;
        if (m_caption)
            m_caption->SetText("TAPPED " + std::to_string(m_clicks));
    });
}

void ShowcaseButton::Update() {
    m_bounce = std::fmax(0.0f, m_bounce - engine::Time::DeltaTime() * 4.0f);
    // m_bounce falls from 1 to 0 in a quarter second, so the scale starts and ends at 1 and peaks
    // at 1.12 halfway.
    float s = 1.0f + 0.12f * std::sin(m_bounce * 3.14159265f);
    GetTransform()->SetLocalScale(engine::Vec3(s, s, 1.0f));
}

}  // namespace app
