#include "game/level/LevelBot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/TapTarget.h"
#include "game/level/LevelState.h"

namespace Potwise {

using engine::Vec2;
using Json = nlohmann::ordered_json;

namespace {

constexpr float kMaxStepPixels = 28.0f;  // a quick but human finger per frame
constexpr float kCloseEnoughPixels = 4.0f;
constexpr int kSettleFrames = 4;
constexpr float kLeftOfPlacePixels = 8.0f;
constexpr int kGiveUpFrames = 300;
constexpr float kFiredEnough = 1.03f;
constexpr int kSkipRetryFrames = 180;
// Swipes low on the left, below the shards and clear of the skip button: 45 pixels turn the pot by 45
// degrees.
const Vec2 kSwipeFrom(110.0f, 330.0f);
constexpr float kSwipePixels = 45.0f;
constexpr int kSwipeFrames = 5;
constexpr int kMaxSwipes = 8;

Vec2 ScreenOf(const Json& v) {
    return Vec2(v[0].get<float>(), v[1].get<float>());
}

}  // namespace

LevelBot::LevelBot(std::string scenario) : m_scenario(std::move(scenario)) {
    m_hook = engine::Engine::AddHook(engine::FramePhase::EndFrame, [this] { OnFrame(); });
}

LevelBot::~LevelBot() {
    engine::Engine::RemoveHook(m_hook);
}

bool LevelBot::IsKnownScenario(const std::string& scenario) {
    return scenario == "win" || scenario == "overfire" || scenario == "skip";
}

void LevelBot::Down(const Vec2& p) {
    m_pointer = p;
    m_pressed = true;
    engine::Input::QueueEvent({engine::InputEvent::Type::PointerDown, 0, p.x, p.y});
}

void LevelBot::Move(const Vec2& p) {
    m_pointer = p;
    engine::Input::QueueEvent({engine::InputEvent::Type::PointerMove, 0, p.x, p.y});
}

void LevelBot::Up() {
    m_pressed = false;
    engine::Input::QueueEvent({engine::InputEvent::Type::PointerUp, 0, m_pointer.x, m_pointer.y});
}

void LevelBot::Release() {
    if (m_pressed)
        Up();
    m_phase = Phase::Idle;
    m_phaseFrames = 0;
    m_settled = 0;
    m_shard = -1;
}

bool LevelBot::TapButton(const std::string& name) {
    std::optional<Vec2> at = engine::ui::FindTapPoint(name);
    if (!at)
        return false;
    Down(*at);
    Up();  // a press and a release inside one frame both count
    m_wait = 20;
    return true;
}

void LevelBot::OnFrame() {
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    const Json level = LevelStateSection();
    if (level.is_null()) {
        Release();
        return;
    }
    ++m_phaseFrames;
    // The ends of a level: take the offer and tap on; replay after a loss.
    if (level["won"].get<bool>()) {
        if (!m_wasWon)
            ++m_wins;
        m_wasWon = true;
        Release();
        if (!TapButton("AcceptOfferButton")) {
            // Sold (or a finished special level): a tap outside the screen's controls goes on.
            Down(Vec2(360.0f, 150.0f));
            Up();
            m_wait = 30;
        }
        return;
    }
    m_wasWon = false;
    if (level["lost"].get<bool>()) {
        if (!m_wasLost)
            ++m_losses;
        m_wasLost = true;
        Release();
        TapButton("ReplayButton");
        return;
    }
    m_wasLost = false;
    if (level["continueShown"].get<bool>()) {
        Release();
        TapButton("ContinueButton");
        return;
    }
    const std::string stage = level["stage"].get<std::string>();
    // Skipping: once the level has begun, the skip button (a rewarded video) instead of the work.
    if (m_scenario == "skip" && level["started"].get<bool>() && stage != "INVALID") {
        Release();
        // No video may be ready yet: ask again a little later.
        if (++m_sinceSkip >= kSkipRetryFrames && TapButton("SkipLevelButton"))
            m_sinceSkip = 0;
        return;
    }
    if (stage == "FIX")
        PlayFix(level, ShardsStateSection());
    else if (stage == "FIRE")
        PlayFire(level);
    else if (stage == "SPRAY")
        PlaySpray(level);
    else
        Release();
}

void LevelBot::PlayFix(const Json& level, const Json& shards) {
    if (m_phase == Phase::Waiting) {
        // A swipe: a few frames of a steady horizontal drag away from the shards, then the release.
        if (m_phaseFrames <= kSwipeFrames) {
            Move(kSwipeFrom + Vec2(kSwipePixels * m_phaseFrames / kSwipeFrames, 0.0f));
        } else {
            Release();
        }
        return;
    }
    if (level["group"].get<int>() != m_group) {
        m_group = level["group"].get<int>();
        m_attempts.clear();
    }
    if (m_phase != Phase::Dragging) {
        // The loose shard tried least so far (a shard refused for want of its supports waits).
        const Json* pick = nullptr;
        for (const Json& s : shards) {
            if (!s["shown"].get<bool>() || s["screen"].is_null())
                continue;
            if (!pick || m_attempts[s["index"].get<int>()] < m_attempts[(*pick)["index"].get<int>()])
                pick = &s;
        }
        if (!pick)
            return;
        // A place on the far side of the pot: swipe the pot round first, as a player would.
        if (!(*pick)["placeFacing"].get<bool>() && m_swipes < kMaxSwipes) {
            ++m_swipes;
            m_phase = Phase::Waiting;
            m_phaseFrames = 0;
            Down(kSwipeFrom);
            return;
        }
        m_swipes = 0;
        m_shard = (*pick)["index"].get<int>();
        m_phase = Phase::Dragging;
        m_phaseFrames = 0;
        m_settled = 0;
        Down(ScreenOf((*pick)["screen"]));
        return;
    }
    const Json* dragged = nullptr;
    for (const Json& s : shards) {
        if (s["index"].get<int>() == m_shard)
            dragged = &s;
    }
    if (!dragged || !(*dragged)["shown"].get<bool>() || (*dragged)["placeScreen"].is_null()) {
        Release();
        return;
    }
    // Steer the finger so that the shard, which hovers over it, covers its place on the screen, a
    // little to its left: a shard rolls as it is held beside its place, and rolled to the right it no
    // longer counts as lined up.
    const Vec2 aim = ScreenOf((*dragged)["placeScreen"]) + Vec2(-kLeftOfPlacePixels, 0.0f);
    const Vec2 error = aim - ScreenOf((*dragged)["screen"]);
    const float distance = glm::length(error);
    Vec2 step = error * 0.3f;
    if (glm::length(step) > kMaxStepPixels)
        step *= kMaxStepPixels / glm::length(step);
    Move(m_pointer + step);
    m_settled = distance < kCloseEnoughPixels ? m_settled + 1 : 0;
    if (m_settled >= kSettleFrames || m_phaseFrames > kGiveUpFrames) {
        ++m_attempts[m_shard];
        Release();
    }
}

void LevelBot::PlayFire(const Json& level) {
    const float fired = level["firingFactor"].get<float>();
    const bool overfire = m_scenario == "overfire";
    if (m_phase != Phase::Holding) {
        // Hold once the camera stands at the kiln.
        if (level["cameraFinished"].get<bool>() && m_phaseFrames > 10 && (overfire || fired < kFiredEnough)) {
            m_phase = Phase::Holding;
            m_phaseFrames = 0;
            Down(Vec2(360.0f, 640.0f));
        }
        return;
    }
    if (!overfire && fired >= kFiredEnough)
        Release();
}

void LevelBot::PlaySpray(const Json& level) {
    if (level["gunScreen"].is_null() || level["potScreen"].is_null())
        return;  // the gun is not out yet
    if (m_phase != Phase::Spraying) {
        m_phase = Phase::Spraying;
        m_phaseFrames = 0;
        Down(Vec2(420.0f, 640.0f));
        return;
    }
    // Strokes with the gun up and down over the whole pot as it is seen, a little right of its axis so
    // that the pot turns as it is painted.
    const Json& rect = level["potScreen"];
    const float left = rect[0].get<float>(), bottom = rect[1].get<float>();
    const float right = rect[2].get<float>(), top = rect[3].get<float>();
    const float t = static_cast<float>(m_phaseFrames);
    const float wave = std::sin(t * 2.0f * 3.14159265f / 80.0f);
    const Vec2 aim(left + (right - left) * (0.62f + 0.05f * std::sin(t * 0.013f)),
                   0.5f * (top + bottom) + 0.5f * (top - bottom) * 1.05f * wave);
    const Vec2 error = aim - ScreenOf(level["gunScreen"]);
    Vec2 step = error * 0.5f;
    if (glm::length(step) > kMaxStepPixels)
        step *= kMaxStepPixels / glm::length(step);
    Move(m_pointer + step);
}

}  // namespace Potwise
