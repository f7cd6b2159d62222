#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/object/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/motion/CombineEffect.h"

// The sold stamp: when its panel is shown it swoops in from far away, fading in, and lands with an
// effect at its parent's origin.
class SoldTextAnim : public engine::Component {
  public:
    engine::Ref<engine::ui::CanvasGroup> m_canvasGroup;
    engine::Ref<Tesmoor::CombineEffect> m_soldEffect;

    // Where the stamp starts, relative to its rest place (it flies in from above the screen).
    static constexpr engine::Vec3 SWOOP_OFFSET{225.00002f, 0.0f, -1500.0f};

    static void Fields(engine::FieldList<SoldTextAnim>& f);

    void OnEnable() override;

  private:
    engine::Routine Sold();
};
