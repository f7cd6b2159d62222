/*
 * Moves a bar's fill toward a target at a rate fixed when the target is set. SetPercentage and
 * IncreasePercentage store the target and work out the speed factor from the gap; Update then
 * steps the fill each frame. The meter image itself holds the current fill, so without a meter the
 * fill reads as 0 and the bar never finishes.
 */
#include "game/screens/UIProgress.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/motion/MovOnEnable.h"
#include "game/level/HapticFeedback.h"

namespace Potwise {

void UIProgress::Fields(engine::FieldList<UIProgress>& f) {
    f.Add("m_holder", &UIProgress::m_holder)
        .Add("m_meter", &UIProgress::m_meter)
        .Add("m_percentageText", &UIProgress::m_percentageText)
        .Add("m_movHelper", &UIProgress::m_movHelper);
}

void UIProgress::SetUp() {
    SetFill(0.0f);
    m_desiredAmount = 0.0f;
    // The caption is read back from the meter, so the fill has to be set first.
    UpdateText();
}

void UIProgress::SetPercentage(float per, bool reset) {
    m_desiredAmount = per;
    if (reset)
        SetFill(per);
    UpdateSpeedFactor();
    UpdateText();
}

void UIProgress::IncreasePercentage(float add) {
    // Adds to the target, not to the fill on show, so calls made while the bar still lags add up.
    m_desiredAmount = std::min(1.0f, m_desiredAmount + add);
    UpdateSpeedFactor();
}

void UIProgress::Stop() {
    m_desiredAmount = FillAmount();
}

bool UIProgress::IsFinished() const {
    return FillAmount() >= 1.0f;
}

void UIProgress::Vibrate(float factor) {
    const float now = engine::Time::TimeSinceStart();
    if (now - m_timeSinceVibrate >= 0.1f) {
        if (factor <= 0.1f)
            HapticFeedback::Light();
        else
            HapticFeedback::Heavy();
        m_timeSinceVibrate = now;
    }
    // Runs on every call, outside the pulse limit. The offset replaces the local position, so the
    // holder must rest at its local origin.
    if (m_holder)
        m_holder->SetLocalPosition(engine::Random::InsideUnitSphere() * 5.0f * factor);
}

float UIProgress::FillAmount() const {
    return m_meter ? m_meter->FillAmount() : 0.0f;
}

std::string UIProgress::PercentageText(float fill) {
    const float percent = fill * 100.0f;
    return fmt::format("{0}%", static_cast<int>(std::nearbyint(percent)));
}

void UIProgress::Update() {
    float fill = FillAmount();
    if (fill >= m_desiredAmount)
        return;
    const float direction = (m_desiredAmount - fill >= 0.0f) ? 1.0f : -1.0f;
    fill += engine::Time::DeltaTime() * SPEED * m_speedFactor * direction;
    if (fill > m_desiredAmount)
        fill = m_desiredAmount;
    SetFill(fill);
    UpdateText();
}

void UIProgress::SetFill(float fill) {
    if (m_meter)
        m_meter->SetFillAmount(fill);
}

void UIProgress::UpdateText() {
    if (m_percentageText)
        m_percentageText->SetText(PercentageText(FillAmount()));
}

// A gap closes in 0.8 s, or at the base rate when that is faster.
void UIProgress::UpdateSpeedFactor() {
    // A gap of 0.7 gives 2.5, or 0.875 of the bar per second; gaps up to 0.28 keep factor 1. The
    // 0.35 repeats SPEED, so the two must change together.
    m_speedFactor = std::max(1.0f, (m_desiredAmount - FillAmount()) / 0.35f / 0.8f);
}

}  // namespace Potwise
