#pragma once

#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace Tesmoor {

// Base of the hopper's small show animations.
class HopperAnimation : public engine::Component {};

// Bobs the object up and down about its parent's origin, 12.5 times a second, while enabled.
class HopperPushAnimation : public HopperAnimation {
  public:
    float m_time = 0.0f;

    void ShowAnim() { m_time = 0.0f; }
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    static void Fields(engine::FieldList<HopperPushAnimation>& f) {
        f.Add("m_time", &HopperPushAnimation::m_time);
    }
};

// Plays a list of sprites frame by frame, m_timer seconds each, once (then hides) or looping. The
// sprites are shown on a UI image (the engine draws sprites through images).
class HopperSpriteAnimation : public HopperAnimation {
  public:
    engine::Ref<engine::ui::Image> m_spriteRender;
    float m_timer = 0.1f;
    bool m_loop = false;
    std::vector<std::shared_ptr<engine::ui::Sprite>> m_list;
    float m_time = 0.0f;
    int m_currentFrame = 0;

    void ShowAnim();
    void OnEnable() override;
    void Update() override;
    // The editor's step: the image on the object when none is set.
    void OnValidate();

    static void Fields(engine::FieldList<HopperSpriteAnimation>& f);

  protected:
    void ShowFrame(int frame);
};

}  // namespace Tesmoor
