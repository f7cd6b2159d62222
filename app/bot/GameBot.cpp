#include "app/bot/GameBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TapTarget.h"
#include "game/level/LevelManager.h"
#include "game/level/StateMarker.h"
#include "game/level/TransfromMovHelper.h"
#include "game/level/UserData.h"
#include "game/pottery/ObjectFinal.h"
#include "game/pottery/ObjectPart.h"
#include "game/pottery/PotteryObject.h"
#include "game/screens/UIHud.h"
#include "game/screens/UIOffer.h"
#include "game/screens/UISelectSpecialLevel.h"
#include "game/stages/SprayController.h"

namespace app {

using engine::Vec2;
using engine::Vec3;
using Potwise::LevelManager;
using Potwise::ObjectPart;
using STATE = Potwise::LevelManager::STATE;

namespace {

GameBot* g_current = nullptr;

// Pointer events, as the backend reports a finger.
void Queue(engine::InputEvent::Type type, Vec2 p) {
    engine::InputEvent e;
    e.type = type;
    e.x = std::clamp(p.x, 0.0f, float(engine::Screen::Width() - 1));
    e.y = std::clamp(p.y, 0.0f, float(engine::Screen::Height() - 1));
    engine::Input::QueueEvent(e);
}
void Down(Vec2 p) {
    Queue(engine::InputEvent::Type::PointerMove, p);
    Queue(engine::InputEvent::Type::PointerDown, p);
}
void Move(Vec2 p) {
    Queue(engine::InputEvent::Type::PointerMove, p);
}
void Up(Vec2 p) {
    Queue(engine::InputEvent::Type::PointerMove, p);
    Queue(engine::InputEvent::Type::PointerUp, p);
}

// Where a world point shows on the screen, in pixels from the bottom-left.
Vec2 OnScreen(const Vec3& world) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return Vec2(0.0f);
    Vec3 p = camera->WorldToScreenPoint(world);
    return Vec2(p.x, p.y);
}

// A point of the plane of depth z under a screen point: the inverse of OnScreen for that plane.
Vec3 UnderScreen(Vec2 screen, float z) {
    return LevelManager::GetWorldPositionOnPlane(Vec3(screen, 0.0f), z);
}

LevelManager* Level() {
    return LevelManager::I;
}

bool Shown(const char* name) {
    return engine::ui::FindTapPoint(name).has_value();
}

// The loose shards of the group that is on offer now, as the player sees them lying there.
std::vector<ObjectPart*> ShownLooseShards(LevelManager* level) {
    std::vector<ObjectPart*> out;
    if (!level->m_objParts)
        return out;
    for (const auto& part : level->m_objParts->m_parts) {
        if (part && part->IsShowing())
            out.push_back(part.Get());
    }
    return out;
}

// Whether every shard the place of this loose shard rests on is already in the assembled pot.
bool SupportsPlaced(LevelManager* level, ObjectPart* loose) {
    ObjectPart* place = level->m_object->GetPartByIndex(loose->m_index);
    if (!place)
        return false;
    for (const auto& support : place->m_conntectedParts) {
        if (!support || !support->IsShowing())
            return false;
    }
    return true;
}

// Whether a stage's anchor shows (the camera has arrived and the stage takes input).
bool AnchorShown(LevelManager* level, STATE state) {
    const int i = static_cast<int>(state);
    if (i < 0 || i >= static_cast<int>(level->m_markers.size()) || !level->m_markers[i])
        return false;
    const auto& anchor = level->m_markers[i]->m_marker;
    return anchor && anchor->ActiveInHierarchy();
}

// The screen rectangle the finished pot covers.
bool PotOnScreen(LevelManager* level, Vec2& low, Vec2& high) {
    if (!level->m_object || !level->m_object->m_finalObject)
        return false;
    auto* renderer = level->m_object->m_finalObject->GetGameObject()->GetComponent<engine::MeshRenderer>();
    if (!renderer)
        return false;
    const engine::Bounds b = renderer->WorldBounds();
    const Vec3 lo = b.Min(), hi = b.Max();
    low = Vec2(1e9f);
    high = Vec2(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 c((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        Vec2 s = OnScreen(c);
        low = glm::min(low, s);
        high = glm::max(high, s);
    }
    return true;
}

// A screen point away from every shard and button, for swipes and "tap to go on".
Vec2 OpenGround() {
    return Vec2(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.2f);
}

}  // namespace

bool ParseBotScenario(const std::string& text, BotScenario& out) {
    static const std::pair<const char*, BotScenario> kNames[] = {
        {"win", BotScenario::Win},
        {"overfire", BotScenario::Overfire},
        {"skip", BotScenario::Skip},
        {"best-offer", BotScenario::BestOffer},
        {"buy-special", BotScenario::BuySpecial},
    };
    for (const auto& [name, scenario] : kNames) {
        if (text == name) {
            out = scenario;
            return true;
        }
    }
    return false;
}

const char* BotScenarioName(BotScenario scenario) {
    switch (scenario) {
        case BotScenario::Win:
            return "win";
        case BotScenario::Overfire:
            return "overfire";
        case BotScenario::Skip:
            return "skip";
        case BotScenario::BestOffer:
            return "best-offer";
        case BotScenario::BuySpecial:
            return "buy-special";
    }
    return "win";
}

GameBot* GameBot::Launch(BotScenario scenario) {
    engine::GameObject* object = engine::GameObject::Create("AutoplayBot");
    engine::GameObject::DontDestroyOnLoad(object);
    GameBot* bot = object->AddComponent<GameBot>();
    bot->m_scenario = scenario;
    g_current = bot;
    return bot;
}

GameBot* GameBot::Current() {
    return g_current && !g_current->IsDestroyed() ? g_current : nullptr;
}

void GameBot::Start() {
    StartCoroutine(Play());
}

// One level after another, for as long as the run lasts.
engine::Routine GameBot::Play() {
    for (;;) {
        m_doing = "waiting";
        co_await engine::WaitUntil([] {
            LevelManager* level = Level();
            return level && level->IsActiveAndEnabled() && level->m_state != STATE::INVALID;
        });
        LevelManager* level = Level();
        co_await PlayLevel(level);
        ++m_levelsDone;
        // The level ends by reloading the play scene: wait until this manager has gone.
        engine::Ref<LevelManager> ended = level;
        m_doing = "next level";
        co_await engine::WaitUntil([ended] { return !ended || ended->m_state != STATE::INVALID; });
    }
}

engine::Routine GameBot::PlayLevel(LevelManager* level) {
    engine::Ref<LevelManager> alive = level;
    if (m_scenario == BotScenario::Skip) {
        m_doing = "skip";
        co_await TapWhenShown("SkipLevelButton", 5.0f);
        co_await engine::WaitUntil([alive] { return !alive || alive->m_state == STATE::INVALID; });
        co_return;
    }
    m_doing = "fix";
    co_await FixStage(level);
    if (!alive)
        co_return;
    co_await TapWhenShown("ContinueButton", 10.0f);
    m_doing = "fire";
    co_await FireStage(level);
    if (!alive || level->IsLost()) {
        m_doing = "lost";
        co_await TapWhenShown("ReplayButton", 15.0f);
        co_return;
    }
    co_await TapWhenShown("ContinueButton", 10.0f);
    m_doing = "spray";
    co_await SprayStage(level);
    if (!alive)
        co_return;
    m_doing = "selling";
    co_await AfterWin();
}

// FIX: every shown shard of every group onto its place.
engine::Routine GameBot::FixStage(LevelManager* level) {
    engine::Ref<LevelManager> alive = level;
    int attempts = 0;
    while (alive && level->m_state == STATE::FIX && !level->m_hudUI->IsContinueUIShowing()) {
        co_await engine::WaitUntil([alive] { return !alive || alive->m_cameraView->IsFinished(); });
        std::vector<ObjectPart*> shards = ShownLooseShards(level);
        if (shards.empty()) {
            co_await engine::NextFrame();
            continue;
        }
        // Supports first: a shard whose supports are all placed.
        ObjectPart* pick = shards.front();
        for (ObjectPart* s : shards) {
            if (SupportsPlaced(level, s)) {
                pick = s;
                break;
            }
        }
        co_await PlaceShard(level, pick);
        if (++attempts > 200) {
            engine::Log::System(engine::LogLevel::Warning, "Autoplay: the shards would not go into place");
            co_return;
        }
        co_await engine::WaitForSeconds(0.1f);
    }
}

// Turns the pot by a swipe so that a place on the far side comes round to the front.
engine::Routine GameBot::TurnPlaceToFront(LevelManager* level, ObjectPart* place) {
    Vec3 axis = level->m_object->GetTransform()->Position();
    Vec3 offset = place->GetTransform()->Position() - axis;
    if (offset.x * offset.x + offset.z * offset.z < 1e-4f)
        co_return;
    // Round the vertical axis, 0 degrees faces away (+Z), 180 faces the camera in front (-Z).
    float angle = glm::degrees(std::atan2(offset.x, offset.z));
    float turn = 180.0f - angle;
    while (turn > 180.0f)
        turn -= 360.0f;
    while (turn < -180.0f)
        turn += 360.0f;
    if (std::fabs(turn) < 50.0f)
        co_return;
    // One pixel of horizontal swipe turns the pot one degree the other way.
    co_await Swipe(OpenGround(), -turn, 20);
}

engine::Routine GameBot::Swipe(Vec2 from, float dx, int frames) {
    Down(from);
    co_await engine::NextFrame();
    for (int i = 1; i <= frames; ++i) {
        Move(from + Vec2(dx * float(i) / float(frames), 0.0f));
        co_await engine::NextFrame();
    }
    Up(from + Vec2(dx, 0.0f));
    co_await engine::NextFrame();
    co_await engine::NextFrame();
}

// Picks one loose shard, drags it so it hovers just left of its place at the place's height, and lets
// go when it has settled there.
engine::Routine GameBot::PlaceShard(LevelManager* level, ObjectPart* loose) {
    engine::Ref<ObjectPart> shard = loose;
    engine::Ref<LevelManager> alive = level;
    ObjectPart* found = level->m_object->GetPartByIndex(loose->m_index);
    if (!found)
        co_return;
    engine::Ref<ObjectPart> place = found;
    co_await TurnPlaceToFront(level, found);
    if (!alive || !shard || !shard->IsShowing())
        co_return;

    // Press on the shard where it lies.
    Vec2 pointer = OnScreen(shard->GetTransform()->Position());
    Down(pointer);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (!alive || !shard || !shard->IsDragging()) {
        Up(pointer);
        co_await engine::NextFrame();
        co_return;
    }
    // Steer: the pointer marker sits on the place's depth plane under the pointer; the shard follows
    // it with its bottom at the pointer's height. Close the gap between the shard and a spot a little
    // left of the place (a slight roll the judge accepts) until both are still.
    const float kLeft = 0.04f;
    int still = 0;
    for (int frame = 0; frame < 240 && alive && shard && shard->IsDragging() && place; ++frame) {
        Vec3 s = shard->GetTransform()->Position();
        Vec3 c = place->GetTransform()->Position();
        Vec3 goal(c.x - kLeft, c.y, c.z);
        Vec3 error = goal - s;
        Vec3 under = UnderScreen(pointer, c.z);
        Vec3 next = under + Vec3(error.x, error.y, 0.0f) * 0.5f;
        pointer = OnScreen(next);
        Move(pointer);
        still = (std::fabs(error.x) < 0.015f && std::fabs(error.y) < 0.03f) ? still + 1 : 0;
        if (still >= 6)
            break;
        co_await engine::NextFrame();
    }
    Up(pointer);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
}

// FIRE: hold until the bar is full, then lift (or, over-firing, hold until the pot breaks).
engine::Routine GameBot::FireStage(LevelManager* level) {
    engine::Ref<LevelManager> alive = level;
    co_await engine::WaitUntil([alive] {
        return !alive || (alive->m_state == STATE::FIRE && AnchorShown(alive.Get(), STATE::FIRE));
    });
    while (alive && level->m_state == STATE::FIRE && !level->m_hudUI->IsContinueUIShowing()) {
        Potwise::ObjectFinal* pot = level->m_object->m_finalObject;
        Down(OpenGround());
        co_await engine::NextFrame();
        for (;;) {
            if (!alive || level->m_state != STATE::FIRE)
                co_return;  // broken: the level is lost
            const bool full = pot->GetPerfectage() >= 1.0f;
            if (full && m_scenario != BotScenario::Overfire)
                break;
            Move(OpenGround());
            co_await engine::NextFrame();
        }
        Up(OpenGround());
        co_await engine::NextFrame();
        co_await engine::NextFrame();
    }
}

// SPRAY: with the gun held off to one side the pot turns; sweep it up and down the wall until the
// painter says the pot is covered.
engine::Routine GameBot::SprayStage(LevelManager* level) {
    engine::Ref<LevelManager> alive = level;
    co_await engine::WaitUntil([alive] {
        return !alive || (alive->m_state == STATE::SPRAY && AnchorShown(alive.Get(), STATE::SPRAY));
    });
    if (!alive)
        co_return;
    Vec2 low, high;
    if (!PotOnScreen(level, low, high))
        co_return;
    Potwise::SprayController* spray = level->m_sprayController;
    Vec2 finger = OpenGround();
    Down(finger);
    co_await engine::NextFrame();
    float phase = 0.0f;
    for (int frame = 0; frame < 60 * 120 && alive && level->m_state == STATE::SPRAY; ++frame) {
        // Where the gun should be now: a third of the pot's width right of its axis, moving up and
        // down over the wall once every 1.6 s.
        phase += engine::Time::DeltaTime() / 1.6f;
        const float t = 0.5f - 0.5f * std::cos(phase * 2.0f * float(M_PI));
        Vec2 want(low.x + (high.x - low.x) * 0.68f, low.y + (high.y - low.y) * (0.08f + 0.84f * t));
        Vec2 gun = spray && spray->m_paintGun ? OnScreen(spray->m_paintGun->Position()) : want;
        // The gun follows the finger's motion, not its place: move the finger by the gap.
        finger += (want - gun) * 0.5f;
        finger = glm::clamp(finger, Vec2(1.0f),
                            Vec2(engine::Screen::Width() - 2.0f, engine::Screen::Height() - 2.0f));
        Move(finger);
        co_await engine::NextFrame();
    }
    Up(finger);
    co_await engine::NextFrame();
}

// The selling screen: an offer (the first, or the best one for a video), then a tap to go on; a
// special level bought now and then.
engine::Routine GameBot::AfterWin() {
    co_await engine::WaitUntil([] { return Shown("AcceptOfferButton") || !Level(); });
    if (m_scenario == BotScenario::BestOffer) {
        for (int i = 0; i < 4 && Shown("NextOfferButton"); ++i) {
            co_await TapWhenShown("NextOfferButton", 2.0f);
            co_await engine::WaitForSeconds(0.6f);
        }
    }
    if (Shown("AcceptOfferButton"))
        co_await TapWhenShown("AcceptOfferButton", 2.0f);
    m_doing = "collecting";
    // Coins fly, then the sold panel; a tap away from the buttons goes on.
    engine::Ref<LevelManager> alive = Level();
    for (int i = 0; i < 60 * 30 && alive; ++i) {
        co_await engine::WaitForSeconds(0.5f);
        if (!alive)
            break;
        if (m_scenario == BotScenario::BuySpecial && m_specialPlays < 2 &&
            Shown("SelectSpecialLevelsButton")) {
            co_await BuySpecialLevel();
            co_return;
        }
        Down(OpenGround());
        co_await engine::NextFrame();
        Up(OpenGround());
        co_await engine::NextFrame();
    }
}

// Opens the special levels and plays the first one it can afford (or has bought).
engine::Routine GameBot::BuySpecialLevel() {
    co_await TapWhenShown("SelectSpecialLevelsButton", 2.0f);
    co_await engine::WaitForSeconds(0.5f);
    co_await TapWhenShown("LevelNodeButton", 3.0f);
    ++m_specialPlays;
}

// Taps the named button once it shows (gives up after timeout seconds).
engine::Routine GameBot::TapWhenShown(std::string name, float timeout) {
    float waited = 0.0f;
    while (!Shown(name.c_str()) && waited < timeout) {
        waited += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    auto at = engine::ui::FindTapPoint(name);
    if (!at) {
        engine::Log::System(engine::LogLevel::Warning, "Autoplay: no " + name + " to tap");
        co_return;
    }
    Down(*at);
    co_await engine::NextFrame();
    Up(*at);
    co_await engine::NextFrame();
}

}  // namespace app
