/*
 * Drives two small effects from OnEnable and Update: a sine bob of the local position, and a
 * sprite sequence stepped by a countdown. Both restart through ShowAnim whenever they are enabled,
 * so no progress survives a disable. The bob overwrites the whole local position, while the
 * sequence puts its frames on an image through ShowFrame and can switch its own object off.
 */
#include "framework/motion/HopperAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "framework/motion/Math.h"

namespace Tesmoor {

void HopperPushAnimation::OnEnable() {
    ShowAnim();
}

void HopperPushAnimation::Update() {
    m_time -= engine::Time::DeltaTime();
    // The time runs down from 0, so the first swing goes downwards: at m_time = -0.02 the sine is
    // -1 and y is -0.5.
    GetTransform()->SetLocalPosition({0.0f, std::sin(m_time * Math::PIf * 25.0f) * 0.5f, 0.0f});
}

void HopperPushAnimation::OnDisable() {
    GetTransform()->SetLocalPosition(engine::Vec3(0.0f));
}

void HopperSpriteAnimation::Fields(engine::FieldList<HopperSpriteAnimation>& f) {
    f.Add("m_spriteRender", &HopperSpriteAnimation::m_spriteRender)
        .Add("m_timer", &HopperSpriteAnimation::m_timer)
        .Add("m_loop", &HopperSpriteAnimation::m_loop)
        .Add("m_list", &HopperSpriteAnimation::m_list)
        .Add("m_time", &HopperSpriteAnimation::m_time)
        .Add("m_currentFrame", &HopperSpriteAnimation::m_currentFrame);
}

void HopperSpriteAnimation::ShowFrame(int frame) {
    if (m_spriteRender && frame >= 0 && frame < static_cast<int>(m_list.size()))
        m_spriteRender->SetSprite(m_list[frame]);
}

void HopperSpriteAnimation::ShowAnim() {
    m_time = m_timer;
    m_currentFrame = 0;
    ShowFrame(0);
    if (!GetGameObject()->ActiveSelf())
        GetGameObject()->SetActive(true);
}

void HopperSpriteAnimation::OnEnable() {
    ShowAnim();
}

void HopperSpriteAnimation::Update() {
    m_time -= engine::Time::DeltaTime();
    if (m_time >= 0.0f)
        return;
    // Time past zero is dropped and one call moves one frame at most, so a long frame slows the
    // sequence instead of skipping sprites.
    m_time = m_timer;
    ++m_currentFrame;
    // With three sprites the index reaches 3 when the third wait ends, so the last sprite gets its
    // full time before the wrap or the hide. An empty list gets here on the first expiry.
    if (m_currentFrame >= static_cast<int>(m_list.size())) {
        m_currentFrame = 0;
        if (!m_loop) {
            GetGameObject()->SetActive(false);
            return;
        }
    }
    ShowFrame(m_currentFrame);
}

void HopperSpriteAnimation::OnValidate() {
    if (!m_spriteRender)
        m_spriteRender = GetGameObject()->GetComponent<engine::ui::Image>();
}

}  // namespace Tesmoor
