#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/MathTypes.h"

namespace Potwise {

// A player made of code: it plays the running game through the real pointer path (presses, moves and
// releases queued as input events) and looks only at what a player sees (where the shards and their
// places are on the screen, the progress of the stage, the screens and their buttons). Scenarios:
// "win" plays every level to its end and goes on to the next; "overfire" holds the kiln until the pot
// breaks, then replays the level; "skip" starts each level and skips it for a rewarded video;
// "best-offer" plays like "win" but asks the buyers for their next offers and watches the video for the
// best one; "buy-special" opens the special-level screen from the HUD, buys the first special level it
// can afford, plays it, and does that twice (the second time the level is bought already), then plays on
// like "win".
class LevelBot {
  public:
    explicit LevelBot(std::string scenario = "win");
    ~LevelBot();
    LevelBot(const LevelBot&) = delete;
    LevelBot& operator=(const LevelBot&) = delete;

    static bool IsKnownScenario(const std::string& scenario);
    // Levels it saw won and lost so far.
    int Wins() const { return m_wins; }
    int Losses() const { return m_losses; }
    // Special levels it saw won so far (also counted in Wins).
    int SpecialWins() const { return m_specialWins; }

  private:
    enum class Phase { Idle, Dragging, Holding, Spraying, Waiting };

    void OnFrame();
    void PlayFix(const nlohmann::ordered_json& level, const nlohmann::ordered_json& shards);
    void PlayFire(const nlohmann::ordered_json& level);
    void PlaySpray(const nlohmann::ordered_json& level);
    void OnWon(const nlohmann::ordered_json& level);
    bool OnLevelEnd(const nlohmann::ordered_json& level);
    bool ShopForSpecialLevel(const nlohmann::ordered_json& level);
    bool SkipByVideo(const nlohmann::ordered_json& level, const std::string& stage);
    bool AskForTheBestOffer();
    bool ChooseSpecialLevel();
    bool TapButton(const std::string& name);
    void Tap(const engine::Vec2& p);
    void Down(const engine::Vec2& p);
    void Move(const engine::Vec2& p);
    void Up();
    void Release();

    std::string m_scenario;
    int m_hook = -1;
    Phase m_phase = Phase::Idle;
    engine::Vec2 m_pointer{0.0f};
    bool m_pressed = false;
    int m_shard = -1;
    int m_phaseFrames = 0;
    int m_settled = 0;
    int m_wait = 0;
    // Drops tried per shard of the current group: a refused shard waits for the others.
    std::map<int, int> m_attempts;
    int m_group = -1;
    bool m_wasWon = false;
    int m_sinceSkip = 1 << 20;
    int m_swipes = 0;
    bool m_wasLost = false;
    int m_wins = 0;
    int m_losses = 0;
    int m_specialWins = 0;
    // Frames since the bot last asked for a rewarded video (the best offer).
    int m_sinceVideo = 1 << 20;
    // Special levels chosen on the selection screen, and the grid slot of the one it bought.
    int m_specialVisits = 0;
    int m_boughtSlot = -1;
    bool m_selecting = false;
    bool m_awaitingSpecial = false;
    bool m_playingSpecial = false;
    int m_videoTries = 0;
};

}  // namespace Potwise
