// The level state machine in the real play scene with the baked templates: set-up, the stages and
// their pauses, the step finish, the loss, the win and the skip.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GltfTemplate.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Label.h"
#include "framework/motion/MovOnEnable.h"
#include "framework/services/DPGameManager.h"
#include "game/GameKinds.h"
#include "game/level/LevelBot.h"
#include "game/level/LevelEntity.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelState.h"
#include "game/level/LoadLevel.h"
#include "game/level/StageShortcut.h"
#include "game/level/StateMarker.h"
#include "game/pottery/ObjectFinal.h"
#include "game/pottery/ObjectPart.h"
#include "game/pottery/PotteryObject.h"
#include "game/screens/UIHud.h"
#include "game/screens/UIOffer.h"
#include "game/screens/UIProgress.h"
#include "game/screens/VideoButtonBehavior.h"
#include "platform/analytics/Analytics.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using Potwise::LevelManager;
using STATE = LevelManager::STATE;

// These tests play levels in the real scene and read the manager's fields to judge the result.
// Each one opens a level, which saves the level choice, loads the scene and steps a few frames,
// and then drives it by queued pointer events, by the bot, by a jump to a stage or by direct
// calls. Effects show only as frames are stepped, so waits run frame by frame up to a limit. The
// level choice and the analytics log are static, so set-up clears them for each test.
class LevelFlow : public testsupport::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Potwise::RegisterGameKinds();
        RenderAssets::RegisterLoaders();
        GltfTemplate::RegisterWithResources();
        SceneFile::RegisterWithResources();
        SceneFile::RegisterScenes();
        LevelManager::_specialLevelID = -1;
        Potwise::LoadLevel::CurrLevel = nullptr;
        platform::analytics::Analytics::ResetForNewRun();
    }
    void TearDown() override {
        // The bot goes before the base class tears down the world it plays in.
        m_bot.reset();
        LevelManager::_specialLevelID = -1;
        Potwise::LoadLevel::CurrLevel = nullptr;
        GameTest::TearDown();
    }
    // Opens the play scene with the level; the manager has started when this returns.
    LevelManager* Open(int level, int special = -1) {
        // Both the saved level and the special id must be set before the load, because the manager
        // has already started by the time the frames below have run.
        UserData::SetLastLevel(level);
        LevelManager::_specialLevelID = special;
        SceneManager::LoadSceneNow(Potwise::LoadLevel::LOAD_SCENE_FORMAT);
        Frames(3);
        // This can't be an ASSERT, since gtest's fatal checks need a function returning void; on
        // failure the caller gets the null pointer.
        EXPECT_NE(LevelManager::I, nullptr);
        return LevelManager::I;
    }
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame, and one that comes true on the final frame still counts. False means
    // the limit ran out.
    template <class Done>
    bool RunUntil(Done done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
    // The event is only queued, so a test must step a frame afterwards for the game to see it. All
    // three helpers use pointer 0, which makes a press, its moves and its lift one gesture.
    static void Press(float x, float y) { Input::QueueEvent({InputEvent::Type::PointerDown, 0, x, y}); }
    static void MoveTo(float x, float y) { Input::QueueEvent({InputEvent::Type::PointerMove, 0, x, y}); }
    static void Lift(float x, float y) { Input::QueueEvent({InputEvent::Type::PointerUp, 0, x, y}); }
    // Counts the showing parts of one group, or of all groups when the group is negative.
    static int Shown(const Potwise::PotteryObject& pot, int group) {
        int n = 0;
        for (const auto& p : pot.m_parts)
            n += p->IsShowing() && (group < 0 || p->m_groupID == group);
        return n;
    }
    // Joins the log into text such as "start Level-1;". The closing semicolon keeps a search for
    // Level-1 from matching Level-12.
    static std::string Events() {
        std::string out;
        for (const auto& e : platform::analytics::Analytics::DumpEvents())
            out += e["status"].get<std::string>() + " " + e["name"].get<std::string>() + ";";
        return out;
    }
    std::unique_ptr<Potwise::LevelBot> m_bot;
};

TEST_F(LevelFlow, TheBackdropChangesEveryThreeLevelsAndCycles) {
    struct Case {
        int level;
        int picture;  // of the play scene's five
    };
    // The expected picture is (level - 1) / 3 in whole numbers, modulo 5. Level 13 gives 12 / 3 =
    // 4, the last picture; level 16 gives 5, which wraps to 0; level 19 gives 6, which wraps to 1.
    const Case cases[] = {{1, 0}, {3, 0}, {4, 1}, {7, 2}, {13, 4}, {16, 0}, {19, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        LevelManager* m = Open(c.level);
        // Fatal, because the next line indexes the list with pictures up to 4.
        ASSERT_EQ(m->m_bgTexs.size(), 5u);
        EXPECT_EQ(m->m_bgMeshRenderer->GetMaterial()->MainTexture(), m->m_bgTexs[c.picture]);
    }
}

TEST_F(LevelFlow, ALevelStartsAtHomeWithTheFirstGroupLoose) {
    LevelManager* m = Open(4);
    EXPECT_EQ(m->m_state, STATE::FIX);
    EXPECT_FALSE(m->m_isGameStarted);
    EXPECT_EQ(m->m_cameraView->GetTransform()->LocalPosition(), m->m_homeView->LocalPos) << "snapped home";
    EXPECT_TRUE(m->m_markers[0]->m_marker->ActiveSelf());
    EXPECT_FALSE(m->m_markers[1]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(m->m_markers[2]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(m->m_objectMarker.Get(), m->m_markers[0]->m_marker->GetTransform());
    EXPECT_EQ(Shown(*m->m_object, -1), 0) << "the assembled pot starts as its base piece";
    // Without this check the comparison below would also pass with no shard showing at all, as 0
    // equals 0.
    EXPECT_GT(Shown(*m->m_objParts, 0), 0);
    EXPECT_EQ(Shown(*m->m_objParts, -1), Shown(*m->m_objParts, 0)) << "only group 0 lies loose";
    EXPECT_TRUE(m->m_gameplayLight->ActiveSelf());
    EXPECT_FALSE(m->m_finalLight->ActiveSelf());
    EXPECT_FALSE(m->m_offerUI->GetGameObject()->ActiveSelf());
}

TEST_F(LevelFlow, ASwipeAwayFromTheShardsTurnsThePotButDoesNotStartTheLevel) {
    LevelManager* m = Open(2);
    Press(360, 1100);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        // Six steps of 5 and 3 pixels end at 390, 1118, the point where the pointer is lifted.
        MoveTo(360 + 5.0f * i, 1100 + 3.0f * i);  // 30 pixels right (and some up: no tilt)
        Frames(1);
    }
    Lift(390, 1118);
    Frames(2);
    EXPECT_FALSE(m->m_isGameStarted);
    EXPECT_EQ(Events(), "") << "no start event";
    EXPECT_EQ(m->m_cameraView->GetTransform()->LocalPosition(), m->m_homeView->LocalPos);
    const Vec3 euler = m->m_object->GetTransform()->EulerAngles();
    // The turn is one degree per pixel against the swipe, and -30 degrees reads back as 330.
    EXPECT_NEAR(euler.y, 330.0f, 0.01f) << "30 pixels right turn the pot by -30 degrees";
    EXPECT_NEAR(euler.x, 0.0f, 0.01f);
    EXPECT_NEAR(euler.z, 0.0f, 0.01f);
}

TEST_F(LevelFlow, TheLastShardFinishesTheStageAndTheContinueButtonOpensTheKiln) {
    LevelManager* m = Open(1);
    m_bot = std::make_unique<Potwise::LevelBot>();
    // Stepping the frames is what lets the bot play; the test itself sends no input until the
    // continue screen shows.
    ASSERT_TRUE(RunUntil([m] { return m->m_hudUI->IsContinueUIShowing(); }, 3000));
    // The bot must stop here, or its own pointer events would mix with the presses below.
    m_bot.reset();
    Input::Reset();  // what the bot had queued for the next frame
    EXPECT_EQ(m->m_state, STATE::FIX) << "paused while the continue screen shows";
    EXPECT_TRUE(m->m_isGameStarted);
    EXPECT_EQ(Events(), "start Level-1;");
    EXPECT_FLOAT_EQ(m->m_hudUI->m_progress->m_desiredAmount, 1.0f);
    EXPECT_EQ(Shown(*m->m_objParts, -1), 0);
    EXPECT_EQ(m->m_cameraView->GetView(), m->m_stepWinView);
    EXPECT_EQ(m->m_stepWinView->LocalPos, m->m_gameplayView->LocalPos - Vec3(0, 1, 0))
        << "the camera sinks by one unit from the view it was heading for";

    // Paused: a swipe still turns the pot.
    const float before = m->m_object->GetTransform()->EulerAngles().y;
    // This swipe goes 20 pixels left, so the angle grows by 20, the opposite sign to a swipe to
    // the right.
    Press(140, 950);
    Frames(1);
    MoveTo(120, 950);
    Frames(1);
    Lift(120, 950);
    Frames(1);
    EXPECT_NEAR(m->m_object->GetTransform()->EulerAngles().y, before + 20.0f, 0.01f);

    // Continue: the kiln's view; its anchor waits for the camera, and so does the firing.
    ASSERT_TRUE(m->NextState());
    // The stage was advanced by a direct call and not by the button, so the test hides the
    // continue screen itself.
    m->m_hudUI->m_continueUI->SetActive(false);
    EXPECT_EQ(m->m_state, STATE::FIRE);
    EXPECT_EQ(m->m_cameraView->GetView(), m->m_markers[1]->m_view);
    EXPECT_TRUE(m->m_markers[1]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(m->m_markers[1]->m_marker->ActiveSelf());
    EXPECT_EQ(m->m_tipText->GetGameObject()->GetComponentInChildren<ui::Label>(true)->Text(),
              "HOLD TO FIRING!");
    // This press is not lifted for the rest of the test: the same hold does nothing during the
    // camera's travel and fires the pot once the marker is on.
    Press(360, 640);
    Frames(5);
    // Shows that the camera is still on its way after five frames; otherwise the zero factor below
    // would prove nothing.
    EXPECT_FALSE(m->m_cameraView->IsFinished());
    EXPECT_EQ(m->m_object->m_finalObject->m_firingFactor, 0.0f)
        << "holding while the camera travels fires nothing";
    ASSERT_TRUE(RunUntil([m] { return m->m_markers[1]->m_marker->ActiveSelf(); }, 600));
    EXPECT_TRUE(m->m_tipText->GetGameObject()->ActiveSelf()) << "the tip slides in as the camera arrives";
    Frames(10);
    EXPECT_GT(m->m_object->m_finalObject->m_firingFactor, 0.0f);
    // The desired factor is the target of the slide, so it can be checked without waiting for the
    // tip to leave.
    EXPECT_EQ(m->m_tipText->m_desiredFactor, 0.0f) << "the hold sends the tip away";
}

TEST_F(LevelFlow, HoldingTooLongBreaksThePotAndLosesTheLevel) {
    LevelManager* m = Open(12);
    ASSERT_TRUE(Potwise::OpenAtStage(*m, "FIRE"));
    ASSERT_TRUE(RunUntil([m] { return m->m_markers[1]->m_marker->ActiveSelf(); }, 600));
    // With no lift queued, the hold lasts until the pot breaks.
    Press(360, 640);
    ASSERT_TRUE(RunUntil([m] { return m->IsLost(); }, 600));
    EXPECT_EQ(m->m_state, STATE::INVALID);
    EXPECT_GE(m->m_object->m_finalObject->m_firingFactor, 2.25f);
    EXPECT_TRUE(m->m_hudUI->m_loseUI->ActiveSelf());
    // Searches the log rather than comparing it whole, so other events may stand beside the
    // failure.
    EXPECT_NE(Events().find("fail Level-12;"), std::string::npos) << Events();
    EXPECT_FALSE(m->m_object->m_finalObject->GetGameObject()->ActiveSelf())
        << "the pot burst into its shards";
    EXPECT_FALSE(m->NextState()) << "nothing runs after a loss";
    EXPECT_EQ(m->m_state, STATE::INVALID);
}

TEST_F(LevelFlow, NothingCountsWhileARewardedVideoIsAwaited) {
    LevelManager* m = Open(3);
    ASSERT_NE(Potwise::DPGameManager::I, nullptr);
    Potwise::DPGameManager::I->m_waittingForVideo = true;
    const nlohmann::ordered_json shards = Potwise::ShardsStateSection();
    ASSERT_FALSE(shards.empty());
    // The press lands on the screen point reported for the first loose shard, so it is the waiting
    // flag, not a miss, that keeps the shard from being picked.
    Press(shards[0]["screen"][0].get<float>(), shards[0]["screen"][1].get<float>());
    Frames(3);
    EXPECT_EQ(m->m_objParts->GetSelectingPart(), nullptr);
    EXPECT_FALSE(m->m_isGameStarted);
    Potwise::DPGameManager::I->m_waittingForVideo = false;
    Lift(0, 0);
    Frames(1);
}

TEST_F(LevelFlow, SkippingWithoutAVideoChangesNothingAndWithOneWinsTheLevel) {
    LevelManager* m = Open(5);
    m->SkipLevelClicked();  // the test network has no video loaded yet
    Frames(1);
    EXPECT_EQ(m->m_state, STATE::FIX);
    EXPECT_TRUE(m->m_hudUI->m_skipButtonBehavior->Enabled()) << "the skip button wiggles instead";
    m->OnSkipLevelRewaredCallBack(false);
    Frames(2);
    EXPECT_EQ(m->m_state, STATE::FIX) << "a video without its reward leaves the level as it was";

    // The state turns INVALID within the call, before any frame runs. A loss ends in the same
    // state, so IsWon below is what tells the two apart.
    m->OnSkipLevelRewaredCallBack(true);
    EXPECT_EQ(m->m_state, STATE::INVALID);
    ASSERT_TRUE(RunUntil([m] { return m->m_offerUI->GetGameObject()->ActiveSelf(); }, 900));
    EXPECT_TRUE(m->IsWon());
    EXPECT_EQ(UserData::GetLastLevel(), 6);
    EXPECT_NE(Events().find("complete Level-5;"), std::string::npos) << Events();
    EXPECT_FALSE(m->m_offerUI->IsSold()) << "the buyers bid for a skipped pot too";
    EXPECT_TRUE(m->m_finalLight->ActiveSelf());
    EXPECT_EQ(m->m_cameraView->GetView(), m->m_winView);
    EXPECT_EQ(LevelManager::_specialLevelID, -1);
}

TEST_F(LevelFlow, ASpecialLevelPaysOnlyTheFirstTimeItIsWon) {
    // The second round relies on the finished mark that the first one saved. Winning also sets the
    // special id back to -1, so each round has to open the level with id 3 again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "win " << round + 1);
        LevelManager* m = Open(9, 3);
        ASSERT_EQ(m->m_currLevel->GetGameObject()->Name(), "SLevel3");
        ASSERT_TRUE(Potwise::OpenAtStage(*m, "SPRAY"));
        ASSERT_TRUE(RunUntil([m] { return m->m_markers[2]->m_marker->ActiveSelf(); }, 600));
        // NextState returns false after a loss too, so the wait for the offer below is what
        // confirms the win.
        EXPECT_FALSE(m->NextState()) << "the last stage wins";
        ASSERT_TRUE(RunUntil([m] { return m->m_offerUI->GetGameObject()->ActiveSelf(); }, 900));
        EXPECT_EQ(m->m_offerUI->IsSold(), round == 1) << "a finished special level goes straight to sold";
        EXPECT_TRUE(UserData::IsSpecialLevelFinished(3));
        // A special win leaves the ordinary progress at 9, where winning ordinary level 5 moves it
        // on to 6.
        EXPECT_EQ(UserData::GetLastLevel(), 9);
        EXPECT_EQ(LevelManager::_specialLevelID, -1);
    }
}

// The automation's shortcuts leave the screen as playing there would: no firing bar over the spray
// stage, and the won pot in view under the buyers' offer.
TEST_F(LevelFlow, StageShortcutsToSprayAndSellingLookAsPlayed) {
    LevelManager* m = Open(2);
    ASSERT_TRUE(Potwise::OpenAtStage(*m, "SPRAY"));
    ASSERT_TRUE(RunUntil([m] { return m->m_markers[2]->m_marker->ActiveSelf(); }, 600));
    // Gives the bar time to slide out, as its object is expected to be inactive only after that.
    Frames(60);
    EXPECT_FALSE(m->m_hudUI->m_progress->m_movHelper->GetGameObject()->ActiveSelf())
        << "the firing's bar went as the firing finished";

    // The scene is loaded afresh, so the manager pointer has to be taken again.
    m = Open(2);
    ASSERT_TRUE(Potwise::OpenAtStage(*m, "SELL"));
    ASSERT_TRUE(RunUntil([m] { return m->m_offerUI->GetGameObject()->ActiveSelf(); }, 900));
    Frames(60);
    EXPECT_TRUE(m->IsWon());
    EXPECT_FALSE(m->m_offerUI->IsSold()) << "the buyers bid";
    Potwise::ObjectFinal* pot = m->m_object->m_finalObject.Get();
    ASSERT_TRUE(pot->GetGameObject()->ActiveInHierarchy());
    const Vec3 onScreen = Camera::Main()->WorldToScreenPoint(pot->GetTransform()->Position());
    // A positive depth means the pot is in front of the camera; a point behind it could still
    // project inside the 720 x 1280 bounds checked next.
    EXPECT_GT(onScreen.z, 0.0f);
    EXPECT_TRUE(onScreen.x > 0.0f && onScreen.x < 720.0f && onScreen.y > 0.0f && onScreen.y < 1280.0f)
        << "the won pot stands in the win view, at " << onScreen.x << ", " << onScreen.y;
}
