#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Routine.h"

namespace Potwise {
class LevelManager;
class ObjectPart;
}  // namespace Potwise

namespace app {

// What the bot sets out to do in each level.
enum class BotScenario {
    Win,         // mend, fire, spray, take the first offer, go on
    Overfire,    // hold the kiln until the pot breaks, then replay the level
    Skip,        // skip each level with the rewarded video
    BestOffer,   // ask for the next offers and watch the video for the best one
    BuySpecial,  // buy the first special level it can afford and play it, twice
};

// "win", "overfire", "skip", "best-offer", "buy-special"; false for anything else.
bool ParseBotScenario(const std::string& text, BotScenario& out);
const char* BotScenarioName(BotScenario scenario);

// The autoplay bot. It plays the real game through the real pointer path: it queues presses, moves
// and releases as the backend would, and reads only what a player sees on the screen (where the
// shards and their places are, the progress bar, which buttons show). It lives on a kept object, so
// it carries on across the scene reloads that end each level.
class GameBot : public engine::Component {
  public:
    BotScenario m_scenario = BotScenario::Win;
    // Levels finished (won, skipped or lost) since the bot started.
    int m_levelsDone = 0;
    // What it is doing, for the state dump: "waiting", "fix", "fire", "spray", "selling", ...
    std::string m_doing = "waiting";

    void Start() override;

    // Creates the bot on a kept object of its own.
    static GameBot* Launch(BotScenario scenario);
    static GameBot* Current();

  private:
    engine::Routine Play();
    engine::Routine PlayLevel(Potwise::LevelManager* level);
    engine::Routine FixStage(Potwise::LevelManager* level);
    engine::Routine PlaceShard(Potwise::LevelManager* level, Potwise::ObjectPart* loose);
    engine::Routine TurnPlaceToFront(Potwise::LevelManager* level, Potwise::ObjectPart* place);
    engine::Routine FireStage(Potwise::LevelManager* level);
    engine::Routine SprayStage(Potwise::LevelManager* level);
    engine::Routine AfterWin();
    engine::Routine BuySpecialLevel();
    engine::Routine TapWhenShown(std::string name, float timeout);
    engine::Routine Swipe(engine::Vec2 from, float dx, int frames);

    bool m_boughtSpecial = false;
    int m_specialPlays = 0;
};

}  // namespace app
