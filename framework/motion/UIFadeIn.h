#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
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
