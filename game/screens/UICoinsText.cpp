/*
 * Keeps a coin label in step with the stored total. Update polls that total into m_coins, the
 * target, while m_currCoins is the number on display that runs after it. OnEnable puts the display
 * straight on the total, so coins earned while the counter was disabled are not counted up.
 */
#include "game/screens/UICoinsText.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "framework/motion/CombineEffect.h"
#include "framework/services/KRAudioManager.h"
#include "game/level/UserData.h"

void UICoinsText::Fields(engine::FieldList<UICoinsText>& f) {
    f.Add("m_text", &UICoinsText::m_text)
        .Add("m_coinsMarker", &UICoinsText::m_coinsMarker)
        .Add("m_effect", &UICoinsText::m_effect);
}

std::string UICoinsText::GetPriceText(int price, const std::string& prefix) {
    return fmt::format("{0}{1}<sprite=0>", prefix, price);
}

std::string UICoinsText::GetDiamondText(int price, bool noSpace) {
    return (noSpace ? "<sprite=0>" : "<sprite=0> ") + GroupThousands(price);
}

std::string UICoinsText::GroupThousands(int value) {
    // Widened before the sign is dropped, because the lowest int has no positive counterpart in
    // int.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in 1250 that is at i = 1,
        // giving 1,250.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void UICoinsText::OnEnable() {
    m_timeSinceChanged = -1.0f;
    m_currCoins = UserData::GetCoins();
    ShowCoins();
    if (m_effect)
        m_effect->Stop(true);
}

void UICoinsText::Update() {
    const int stored = UserData::GetCoins();
    if (stored != m_coins) {
        m_coins = stored;
        // Spending shows at once; earning counts up below.
        if (m_currCoins == -1 || stored < m_currCoins)
            m_currCoins = stored;
        ShowCoins();
        if (m_text) {
            engine::GameObject* text = m_text->GetGameObject();
            // Switching the label off and on makes whatever starts on enabling there start again
            // with each change.
            text->SetActive(false);
            text->SetActive(true);
        }
        // Any value from zero up marks the timer as running; -1 means it stands still.
        m_timeSinceChanged = 0.0001f;
        return;
    }
    if (m_timeSinceChanged >= 0.0f)
        m_timeSinceChanged += engine::Time::DeltaTime();
    if (m_currCoins == m_coins)
        return;
    const int gap = m_coins - m_currCoins;
    // Ten per frame while the gap is above 15, then one: from 100 to 130 it shows 110 and 120,
    // then ten single steps.
    const int step = std::abs(gap) <= 15 ? 1 : 10;
    if (gap > 0)
        m_currCoins = std::min(m_currCoins + step, m_coins);
    else
        m_currCoins = std::max(m_currCoins - step, m_coins);
    ShowCoins();
    PlayStepEffects();
}

void UICoinsText::ShowCoins() {
    if (m_text)
        m_text->SetText(GetDiamondText(m_currCoins, false));
}

// The counting tick, at most one every 60 ms so a long count rattles instead of droning.
void UICoinsText::PlayStepEffects() {
    if (m_effect) {
        if (m_effect->IsPlaying())
            m_effect->Stop(true);
        m_effect->Play();
    }
    const float now = engine::Time::TimeSinceStart();
    // A negative time means no tick has played yet. A clock that has gone back also lets the tick
    // through, which would otherwise stay silent until the clock caught up.
    if (m_lastTickTime < 0.0f || now - m_lastTickTime >= 0.06f || now < m_lastTickTime) {
        KR::KRAudioManager::Play("coin_count");
        m_lastTickTime = now;
    }
}
