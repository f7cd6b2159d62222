#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldList.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

// Fades a UI group in each time it is shown (after an optional delay), letting touches through until
// it is half visible.
class UIFadeIn : public engine::Component {
  public:
    // Opacity per second.
    static constexpr float FADE_IN_SPEED = 5.0f;

    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    engine::Ref<engine::ui::CanvasGroup> m_canvasGroup;

    void OnEnable() override;
    void Update() override;

    static void Fields(engine::FieldList<UIFadeIn>& f);
};
