/*
 * Animates objects into view each time they are enabled: by sliding, scaling or flipping them,
 * from a timer that OnEnable sets to minus the delay. While the timer is negative the object is
 * held at its start pose; from 0 on, the per-frame method derives the pose from the timer or from
 * a smoothed factor. The slides and scalings work relative to a rest pose that must be captured
 * before the first start pose overwrites it. Only the slides also run in reverse, after SetOut,
 * and then switch their object off.
 */
#include "framework/motion/KRShowOnEnable.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "framework/motion/Math.h"
#include "framework/motion/Smoothing.h"

void KRMovOnEnable::Fields(engine::FieldList<KRMovOnEnable>& f) {
    // The list holds running state as well as tuning values. If m_firstTime is set to false
    // through it, OnEnable takes m_orgPos as it stands instead of capturing it.
    f.Add("m_delayTimer", &KRMovOnEnable::m_delayTimer)
        .Add("m_timer", &KRMovOnEnable::m_timer)
        .Add("m_speedFactor", &KRMovOnEnable::m_speedFactor)
        .Add("m_firstTime", &KRMovOnEnable::m_firstTime)
        .Add("m_orgPos", &KRMovOnEnable::m_orgPos)
        .Add("m_offsetOut", &KRMovOnEnable::m_offsetOut)
        .Add("m_factor", &KRMovOnEnable::m_factor)
        .Add("m_factorVel", &KRMovOnEnable::m_factorVel)
        .Add("m_desiredFactor", &KRMovOnEnable::m_desiredFactor);
}

void KRMovOnEnable::OnEnable() {
    // The rest position is read once only: on a later enable the object may still be displaced by
    // an earlier slide, and reading it again would make that the new rest position.
    if (m_firstTime) {
        m_orgPos = GetTransform()->LocalPosition();
        m_firstTime = false;
    }
    m_timer = -m_delayTimer;
    GetTransform()->SetLocalPosition(m_orgPos + m_offsetOut);
    m_factor = 0.0f;
    m_desiredFactor = 1.0f;
}

void KRMovOnEnable::Update() {
    const float dt = engine::Time::DeltaTime();
    if (m_timer >= 0.0f)
        m_factor = Tesmoor::SmoothDamp(m_factor, m_desiredFactor, m_factorVel, m_speedFactor, dt);
    // Factor 0 is fully out and 1 is at rest. With m_offsetOut.x = 100, a factor of 0.75 leaves
    // the object 25 units away.
    GetTransform()->SetLocalPosition(m_orgPos + m_offsetOut * (1.0f - m_factor));
    // The delay passes at this rate too: at speed factor 1, a delay of 1 is over after 0.4 s.
    m_timer += dt * m_speedFactor * 2.5f;
    // The first test keeps a slide in from ending here, since its factor also starts at 0. After
    // SetOut during the delay the factor is still 0, so the object goes off at the next update.
    if (m_desiredFactor <= 0.001f && m_factor <= 0.01f)
        GetGameObject()->SetActive(false);
}

void KRUIMovOnEnable::Fields(engine::FieldList<KRUIMovOnEnable>& f) {
    f.Add("m_delayTimer", &KRUIMovOnEnable::m_delayTimer)
        .Add("m_timer", &KRUIMovOnEnable::m_timer)
        .Add("m_speedFactor", &KRUIMovOnEnable::m_speedFactor)
        .Add("m_firstTime", &KRUIMovOnEnable::m_firstTime)
        .Add("m_orgPos", &KRUIMovOnEnable::m_orgPos)
        .Add("m_offsetOut", &KRUIMovOnEnable::m_offsetOut)
        .Add("m_factor", &KRUIMovOnEnable::m_factor)
        .Add("m_factorVel", &KRUIMovOnEnable::m_factorVel)
        .Add("m_desiredFactor", &KRUIMovOnEnable::m_desiredFactor)
        .Add("m_rectTM", &KRUIMovOnEnable::m_rectTM)
        .Add("m_offset", &KRUIMovOnEnable::m_offset);
}

// Runs from both Awake and OnEnable, and repeated calls change nothing once the position is held.
void KRUIMovOnEnable::Capture() {
    // 1.
    if (!m_rectTM)
        m_rectTM = GetGameObject()->GetComponent<engine::ui::RectTransform>();
    // The flag is cleared only when there is a transform to read, so a failed lookup is tried
    // again on the next enable.
    if (m_firstTime && m_rectTM) {
        m_orgPos = m_rectTM->AnchoredPosition();
        m_firstTime = false;
    }
}

void KRUIMovOnEnable::Awake() {
    Capture();
}

void KRUIMovOnEnable::OnEnable() {
    Capture();
    // 2.
    m_timer = -m_delayTimer;
    if (m_rectTM)
        m_rectTM->SetAnchoredPosition(m_orgPos + m_offset + m_offsetOut);
    m_factor = 0.0f;
    m_desiredFactor = 1.0f;
}

void KRUIMovOnEnable::Update() {
    // 3.
    const float dt = engine::Time::DeltaTime();
    if (m_timer >= 0.0f)
        m_factor = Tesmoor::SmoothDamp(m_factor, m_desiredFactor, m_factorVel, m_speedFactor, dt);
    // m_offset moves the whole path, m_offsetOut only its outer end: with rest 0, offset 10 and
    // out 100, the slide runs from 110 to 10.
    if (m_rectTM)
        m_rectTM->SetAnchoredPosition(m_orgPos + m_offset + m_offsetOut * (1.0f - m_factor));
    m_timer += dt * m_speedFactor * 2.5f;
    if (m_desiredFactor <= 0.001f && m_factor <= 0.01f)
        GetGameObject()->SetActive(false);
}

void KRUIMovOnEnable::Activate(const engine::Vec2& offset) {
    // 5.
    engine::GameObject* object = GetGameObject();
    // An active object is switched off first so that switching it on is a real change, which the
    // restart in OnEnable depends on.
    if (object->ActiveSelf())
        object->SetActive(false);
    object->SetActive(true);
    m_offset = offset;
}

void KRScaleOnEnable::Fields(engine::FieldList<KRScaleOnEnable>& f) {
    f.Add("m_scaleAmp", &KRScaleOnEnable::m_scaleAmp)
        .Add("m_delayTimer", &KRScaleOnEnable::m_delayTimer)
        .Add("m_timer", &KRScaleOnEnable::m_timer)
        .Add("m_orgScale", &KRScaleOnEnable::m_orgScale)
        .Add("m_factor", &KRScaleOnEnable::m_factor);
}

void KRScaleOnEnable::Awake() {
    // Must be read before OnEnable zeroes the scale; a zero captured here would keep the object
    // invisible for good.
    m_orgScale = GetTransform()->LocalScale();
}

void KRScaleOnEnable::OnEnable() {
    // A negative delay counts as none, so the pop cannot start partway through.
    m_timer = m_delayTimer >= 0.0f ? -m_delayTimer : 0.0f;
    GetTransform()->SetLocalScale(engine::Vec3(0.0f));
}

void KRScaleOnEnable::Update() {
    // The scale jumps from 0 to about 0.72 when the delay ends (1 - 0.4 * 0.707 at the default
    // amplitude), then wobbles and settles at 1.
    const float s = m_timer < 0.0f ? 0.0f : Tesmoor::Math::ScaleHandler2(true, m_timer, m_scaleAmp);
    // m_factor scales the resting size too, so at 0.5 the object settles at half its captured
    // scale.
    GetTransform()->SetLocalScale(m_orgScale * (s * m_factor));
    m_timer += engine::Time::DeltaTime();
}

void KRScaleOnEnableIgnoreTimeScale::Fields(engine::FieldList<KRScaleOnEnableIgnoreTimeScale>& f) {
    f.Add("m_scaleAmp", &KRScaleOnEnableIgnoreTimeScale::m_scaleAmp)
        .Add("m_delayTimer", &KRScaleOnEnableIgnoreTimeScale::m_delayTimer)
        .Add("m_timer", &KRScaleOnEnableIgnoreTimeScale::m_timer)
        .Add("m_orgScale", &KRScaleOnEnableIgnoreTimeScale::m_orgScale);
}

void KRScaleOnEnableIgnoreTimeScale::Awake() {
    m_orgScale = GetTransform()->LocalScale();
}

void KRScaleOnEnableIgnoreTimeScale::OnEnable() {
    // Unlike in KRScaleOnEnable, a negative delay is not cut off here: -0.1 starts the wobble 0.1
    // s in.
    m_timer = -m_delayTimer;
    GetTransform()->SetLocalScale(engine::Vec3(0.0f));
}

void KRScaleOnEnableIgnoreTimeScale::LateUpdate() {
    const float s = m_timer < 0.0f ? 0.0f : Tesmoor::Math::ScaleHandler2(true, m_timer, m_scaleAmp);
    GetTransform()->SetLocalScale(m_orgScale * s);
    // The speed follows the frame count, not the clock: with a fixed step of 0.02 s, the wobble of
    // a third of a second takes about 17 frames.
    m_timer += engine::Time::FixedDeltaTime();
}

void KRRotateOnEnable::Fields(engine::FieldList<KRRotateOnEnable>& f) {
    f.Add("m_delayTimer", &KRRotateOnEnable::m_delayTimer)
        .Add("m_timer", &KRRotateOnEnable::m_timer)
        .Add("m_speedFactor", &KRRotateOnEnable::m_speedFactor);
}

void KRRotateOnEnable::OnEnable() {
    m_timer = -m_delayTimer;
    GetTransform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    GetTransform()->SetLocalScale(engine::Vec3(0.0f));
}

void KRRotateOnEnable::Update() {
    // The timer doubles as progress: 0.5 gives 45 degrees, and from 1 on the angle stays at 0.
    const float angle = m_timer < 0.0f ? 90.0f : (1.0f - std::min(m_timer, 1.0f)) * 90.0f;
    GetTransform()->SetLocalEulerAngles({angle, 0.0f, 0.0f});
    // The object stays at scale 0 through the delay and the first moment of the flip. It then gets
    // scale 1 on all axes, whatever scale it had before.
    if (m_timer >= 0.01f)
        GetTransform()->SetLocalScale(engine::Vec3(1.0f));
    m_timer += engine::Time::DeltaTime() * m_speedFactor * 2.5f;
}

void KRSpriteAnimation::Fields(engine::FieldList<KRSpriteAnimation>& f) {
    // The field types are spelled out because these members belong to the base class, so
    // &KRSpriteAnimation::m_loop is a pointer to a HopperSpriteAnimation member. Naming the type
    // lets it convert to a member pointer of the derived class.
    f.Add<engine::Ref<engine::ui::Image>>("m_spriteRender", &KRSpriteAnimation::m_spriteRender)
        .Add<float>("m_timer", &KRSpriteAnimation::m_timer)
        .Add<bool>("m_loop", &KRSpriteAnimation::m_loop)
        .Add<std::vector<std::shared_ptr<engine::ui::Sprite>>>("m_list", &KRSpriteAnimation::m_list)
        .Add<float>("m_time", &KRSpriteAnimation::m_time)
        .Add<int>("m_currentFrame", &KRSpriteAnimation::m_currentFrame);
}
