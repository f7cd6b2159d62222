#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/ui/RectTransform.h"
#include "framework/motion/HopperAnimation.h"

// The studio's own show-on-enable components. Most are twins of the publisher's (MovOnEnable,
// ScaleOnEnable, HopperSpriteAnimation) with small differences in timing.

// Slides in on enable, out on SetOut(); its timer (and so its delay) runs 2.5 x m_speedFactor fast.
class KRMovOnEnable : public engine::Component {
  public:
    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    float m_speedFactor = 1.0f;
    bool m_firstTime = true;
    engine::Vec3 m_orgPos{0.0f};
    engine::Vec3 m_offsetOut{0.0f};
    float m_factor = 0.0f;
    float m_factorVel = 0.0f;
    float m_desiredFactor = 0.0f;

    void OnEnable() override;
    void Update() override;
    void SetOut() { m_desiredFactor = 0.0f; }

    static void Fields(engine::FieldList<KRMovOnEnable>& f);
};

// The same slide for a UI element's anchored position, with an extra offset that Activate sets.
class KRUIMovOnEnable : public engine::Component {
  public:
    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    float m_speedFactor = 1.0f;
    bool m_firstTime = true;
    engine::Vec2 m_orgPos{0.0f};
    engine::Vec2 m_offsetOut{0.0f};
    float m_factor = 0.0f;
    float m_factorVel = 0.0f;
    float m_desiredFactor = 0.0f;
    engine::Ref<engine::ui::RectTransform> m_rectTM;
    engine::Vec2 m_offset{0.0f};

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void SetOut() { m_desiredFactor = 0.0f; }
    // Restarts the slide (with the offset it had) and takes the new offset from the next frame.
    void Activate(const engine::Vec2& offset);

    static void Fields(engine::FieldList<KRUIMovOnEnable>& f);

  private:
    void Capture();
};

// Pop-in scale wobble, as ScaleOnEnable.
class KRScaleOnEnable : public engine::Component {
  public:
    float m_scaleAmp = 0.4f;
    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    engine::Vec3 m_orgScale{0.0f};
    float m_factor = 1.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    float GetTimer() const { return m_timer; }
    void SetTimer(float timer) { m_timer = timer; }
    bool IsFnished() const { return m_timer >= 1.0f; }

    static void Fields(engine::FieldList<KRScaleOnEnable>& f);
};

// The pop advanced one fixed step per displayed frame, so it plays while the game is paused.
class KRScaleOnEnableIgnoreTimeScale : public engine::Component {
  public:
    float m_scaleAmp = 0.4f;
    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    engine::Vec3 m_orgScale{0.0f};

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    static void Fields(engine::FieldList<KRScaleOnEnableIgnoreTimeScale>& f);
};

// Flips the object in from 90 degrees about its x axis (0.4 s at speed factor 1).
class KRRotateOnEnable : public engine::Component {
  public:
    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    float m_speedFactor = 1.0f;

    void OnEnable() override;
    void Update() override;

    static void Fields(engine::FieldList<KRRotateOnEnable>& f);
};

// Frame-by-frame sprites, as HopperSpriteAnimation; the editor always takes the image on the object.
class KRSpriteAnimation : public Tesmoor::HopperSpriteAnimation {
  public:
    void OnValidate() { m_spriteRender = GetGameObject()->GetComponent<engine::ui::Image>(); }

    static void Fields(engine::FieldList<KRSpriteAnimation>& f);
};
