#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/render/RenderAssets.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GltfTemplate.h"
#include "engine/scene/SceneFile.h"
#include "game/GameKinds.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelState.h"
#include "game/level/LoadLevel.h"
#include "game/level/StageShortcut.h"
#include "game/screens/UIOffer.h"

// The game's stages as the stage benchmarks open them (0 FIX, 1 FIRE, 2 SPRAY, 3 SELL: the selling
// screen over the won pot).
inline const char* const kPlayStages[] = {"FIX", "FIRE", "SPRAY", "SELL"};
constexpr int kSellStage = 3;

// Everything the play scene is read with: the game's kinds, render assets, scene and template files.
inline void RegisterPlayScene() {
    Potwise::RegisterGameKinds();
    engine::RenderAssets::RegisterLoaders();
    engine::SceneFile::RegisterWithResources();
    engine::GltfTemplate::RegisterWithResources();
    engine::SceneFile::RegisterScenes();
}

// A fresh level loaded and opened at the stage, the earlier ones done, and the camera arrived;
// false when the play scene did not open.
inline bool OpenPlayStage(int stage) {
    engine::SceneManager::LoadSceneNow(Potwise::LoadLevel::LOAD_SCENE_FORMAT);
    for (int i = 0; i < 3; ++i)
        engine::Engine::Step(1.0 / 60.0);
    Potwise::LevelManager* manager = Potwise::LevelManager::I;
    if (!manager || !Potwise::OpenAtStage(*manager, kPlayStages[stage]))
        return false;
    // The camera arrives and the stage opens. The selling screen is given the time a player takes to
    // read the buyers' offers before selling (the camera eases in over about 2.7 s of it).
    const int frames = stage == kSellStage ? 240 : 120;
    for (int i = 0; i < frames; ++i)
        engine::Engine::Step(1.0 / 60.0);
    return true;
}

// A round of a stage: a fresh level opened at it and this many frames played. 80 frames of FIRE stay
// below the 2.25 s of holding that breaks the pot.
constexpr int kRoundFrames = 80;

inline void Pointer(engine::InputEvent::Type type, const engine::Vec2& at) {
    engine::Input::QueueEvent({type, 0, at.x, at.y});
}

// Sells the won pot at the best offer, as when its video has been watched: the price flies into the
// coin counter coin by coin.
inline void SellAtTheBestOffer() {
    Potwise::UIOffer* offer = Potwise::LevelManager::I ? Potwise::LevelManager::I->m_offerUI.Get() : nullptr;
    if (!offer)
        return;
    offer->ShowCost(offer->m_cost);
    offer->NextOffer();
    offer->OnBestOfferRewaredCallback(true);
}

// A fresh level opened at the stage, the camera arrived; the finger goes down where the stage is
// played: on a loose shard (FIX), anywhere (FIRE holds, SPRAY paints). On the selling screen the best
// offer is taken instead. Returns where the finger went down.
inline std::optional<engine::Vec2> OpenRound(int stage) {
    if (!OpenPlayStage(stage))
        return std::nullopt;
    engine::Vec2 at(420.0f, 640.0f);
    if (stage == kSellStage) {
        if (!Potwise::LevelManager::I->m_offerUI->GetGameObject()->ActiveSelf())
            return std::nullopt;
        SellAtTheBestOffer();
        return at;
    }
    if (stage == 0) {
        const nlohmann::ordered_json shards = Potwise::ShardsStateSection();
        auto shown = std::find_if(shards.begin(), shards.end(), [](const nlohmann::ordered_json& s) {
            return s["shown"].get<bool>() && !s["screen"].is_null();
        });
        if (shown == shards.end())
            return std::nullopt;
        at = engine::Vec2((*shown)["screen"][0].get<float>(), (*shown)["screen"][1].get<float>());
    }
    Pointer(engine::InputEvent::Type::PointerDown, at);
    return at;
}

// Where the finger is on a frame of a round: a shard dragged in a small circle, strokes up and down
// the pot while spraying, still while firing.
inline engine::Vec2 FingerAt(int stage, const engine::Vec2& down, int frame) {
    const float t = static_cast<float>(frame);
    if (stage == 0)
        return down + engine::Vec2(std::sin(t * 0.1f), 1.0f - std::cos(t * 0.1f)) * 60.0f;
    if (stage == 2)
        return engine::Vec2(430.0f, 640.0f + 200.0f * std::sin(t * 0.09f));
    return down;
}

// What the player does before a frame of a round: the finger moves, or on the selling screen the pot
// is sold again once the last coins have landed, so that coins are always in flight.
inline void PlayRoundFrame(int stage, const engine::Vec2& down, int frame) {
    if (stage != kSellStage) {
        Pointer(engine::InputEvent::Type::PointerMove, FingerAt(stage, down, frame));
        return;
    }
    if (Potwise::LevelManager::I && Potwise::LevelManager::I->m_offerUI->m_collectedCoins.empty())
        SellAtTheBestOffer();
}

// The end of a round: the finger lifts (nothing is held on the selling screen).
inline void EndRound(int stage, const engine::Vec2& down) {
    if (stage != kSellStage)
        Pointer(engine::InputEvent::Type::PointerUp, down);
}
