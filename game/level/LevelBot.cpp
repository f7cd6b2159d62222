#include "game/level/LevelBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/TapTarget.h"
#include "game/level/LevelState.h"
#include "game/screens/ScreenState.h"
#include "platform/ads/TestAdScreen.h"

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
// A video that ends without its reward is asked for again this many times, then the offer on show is
// taken.
constexpr int kMaxVideoTries = 3;
// The special levels a "buy-special" run chooses: the bought one, then the same one again.
constexpr int kSpecialVisits = 2;

Vec2 ScreenOf(const Json& v) {
    return Vec2(v[0].get<float>(), v[1].get<float>());
}

// The centre of a UI object on the screen, where a finger taps it.
Vec2 CentreOf(const engine::ui::RectTransform& rect) {
    engine::ui::Canvas::UpdateAllForDrawing();
    engine::Vec3 corners[4];
    rect.GetWorldCorners(corners);
    const engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(&rect);
    const engine::Camera* camera = canvas ? canvas->ViewCamera() : nullptr;
    return engine::ui::RectTransformUtility::WorldToScreenPoint(camera, (corners[0] + corners[2]) * 0.5f);
}

engine::ui::Button* ChildButton(engine::GameObject* parent, const std::string& name) {
    if (!parent)
        return nullptr;
    engine::Transform* transform = parent->GetTransform();
    for (int i = 0; i < transform->ChildCount(); ++i) {
        engine::GameObject* child = transform->GetChild(i)->GetGameObject();
        if (child->Name() == name)
            return child->GetComponent<engine::ui::Button>();
    }
    return nullptr;
}

// The price written on a price button ("300<sprite=0>"), or -1 when it shows none.
int PriceOn(const engine::ui::Button& button) {
    for (engine::ui::Label* label : button.GetGameObject()->GetComponentsInChildren<engine::ui::Label>()) {
        const std::string& text = label->Text();
        size_t digits = 0;
        while (digits < text.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(text[digits])))
            ++digits;
        if (digits > 0)
            return std::stoi(text.substr(0, digits));
    }
    return -1;
}

bool Shown(const engine::ui::Button& button) {
    return button.IsActiveAndEnabled() && engine::ui::Canvas::FindFor(&button) &&
           engine::ui::Canvas::FindFor(&button)->IsActiveAndEnabled();
}

}  // namespace

LevelBot::LevelBot(std::string scenario) : m_scenario(std::move(scenario)) {
    m_hook = engine::Engine::AddHook(engine::FramePhase::EndFrame, [this] { OnFrame(); });
}

LevelBot::~LevelBot() {
    engine::Engine::RemoveHook(m_hook);
}

bool LevelBot::IsKnownScenario(const std::string& scenario) {
    return scenario == "win" || scenario == "overfire" || scenario == "skip" || scenario == "best-offer" ||
           scenario == "buy-special";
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
    Tap(*at);
    return true;
}

void LevelBot::Tap(const Vec2& p) {
    Down(p);
    Up();  // a press and a release inside one frame both count
    m_wait = 20;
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
    if (OnLevelEnd(level))
        return;
    const std::string stage = level["stage"].get<std::string>();
    if (ShopForSpecialLevel(level) || SkipByVideo(level, stage))
        return;
    if (stage == "FIX")
        PlayFix(level, ShardsStateSection());
    else if (stage == "FIRE")
        PlayFire(level);
    else if (stage == "SPRAY")
        PlaySpray(level);
    else
        Release();
}

// The ends of a level: sell the pot and tap on; replay after a loss; the continue button. True
// when the frame was spent on one.
bool LevelBot::OnLevelEnd(const Json& level) {
    if (level["won"].get<bool>()) {
        OnWon(level);
        return true;
    }
    m_playingSpecial = level["special"].get<int>() >= 0;
    m_awaitingSpecial = m_awaitingSpecial && !m_playingSpecial;
    m_wasWon = false;
    if (level["lost"].get<bool>()) {
        if (!m_wasLost)
            ++m_losses;
        m_wasLost = true;
        Release();
        TapButton("ReplayButton");
        return true;
    }
    m_wasLost = false;
    if (level["continueShown"].get<bool>()) {
        Release();
        TapButton("ContinueButton");
        return true;
    }
    return false;
}

// Buying: before it touches a normal level, the special-level screen from the HUD. True when the
// frame was spent shopping.
bool LevelBot::ShopForSpecialLevel(const Json& level) {
    if (m_scenario != "buy-special" || m_specialVisits >= kSpecialVisits || m_playingSpecial ||
        level["started"].get<bool>()) {
        return false;
    }
    Release();
    if (m_awaitingSpecial)
        return true;  // the chosen level is loading
    if (!m_selecting) {
        m_selecting = TapButton("SelectLevelsButton");
        return true;
    }
    m_selecting = false;
    if (ChooseSpecialLevel()) {
        ++m_specialVisits;
        m_awaitingSpecial = true;
    } else {
        // Nothing it can afford: back to the level, and no more shopping.
        TapButton("BackButton");
        m_specialVisits = kSpecialVisits;
    }
    return true;
}

// Skipping: once the level has begun, the skip button (a rewarded video) instead of the work.
bool LevelBot::SkipByVideo(const Json& level, const std::string& stage) {
    if (m_scenario != "skip" || !level["started"].get<bool>() || stage == "INVALID")
        return false;
    Release();
    // No video may be ready yet: ask again a little later.
    if (++m_sinceSkip >= kSkipRetryFrames && TapButton("SkipLevelButton"))
        m_sinceSkip = 0;
    return true;
}

void LevelBot::OnWon(const Json&) {
    if (!m_wasWon) {
        ++m_wins;
        if (m_playingSpecial)
            ++m_specialWins;
        m_videoTries = 0;
        m_sinceVideo = 1 << 20;
    }
    m_wasWon = true;
    Release();
    if (m_scenario == "best-offer" && AskForTheBestOffer())
        return;
    if (!TapButton("AcceptOfferButton")) {
        // Sold (or a finished special level): a tap outside the screen's controls goes on.
        Down(Vec2(360.0f, 150.0f));
        Up();
        m_wait = 30;
    }
}

// Asks for the next offers until the best one is next, then watches the video for it (the best offer
// is taken as the video ends). False when it is time to take the offer on show instead.
bool LevelBot::AskForTheBestOffer() {
    if (platform::ads::TestAdScreen::IsPresenting())
        return true;  // the video is on
    if (!engine::ui::FindTapPoint("NextOfferButton"))
        return false;
    const Json offer = OfferState();
    const int offers = static_cast<int>(offer["prices"].size());
    const int current = offer["current"].is_number() ? offer["current"].get<int>() : 0;
    if (current + 2 < offers) {
        TapButton("NextOfferButton");
        return true;
    }
    // The button now starts the video; none may be ready yet, so ask again a little later.
    if (++m_sinceVideo < kSkipRetryFrames)
        return true;
    if (m_videoTries >= kMaxVideoTries)
        return false;
    if (TapButton("NextOfferButton")) {
        ++m_videoTries;
        m_sinceVideo = 0;
    }
    return true;
}

// On the special-level screen: the first level in the grid that is bought already or that the coins
// pay for. False when there is none (or the screen is not open).
bool LevelBot::ChooseSpecialLevel() {
    const int coins = CoinsState()["stored"].get<int>();
    for (engine::ui::Button* price : engine::GameObject::FindObjectsOfType<engine::ui::Button>()) {
        if (price->GetGameObject()->Name() != "PriceButton" || !Shown(*price))
            continue;
        engine::GameObject* cell = price->GetGameObject()->Parent();
        engine::ui::Button* node = ChildButton(cell, "LevelNodeButton");
        auto* nodeRect = node ? node->GetGameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (node && nodeRect && Shown(*node) && node->IsInteractable()) {
            Tap(CentreOf(*nodeRect));
            return true;
        }
        const int cost = PriceOn(*price);
        auto* priceRect = price->GetGameObject()->GetComponent<engine::ui::RectTransform>();
        if (priceRect && cost >= 0 && cost <= coins && price->IsInteractable()) {
            Tap(CentreOf(*priceRect));
            return true;
        }
    }
    return false;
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
