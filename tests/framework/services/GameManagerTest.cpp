/*
 * Follows a rewarded video from the request to the callback, through the game manager and the ads
 * facade it relies on. A request stores its place, extra data and callback in the manager; the
 * facade later reports the video finished, and after a short delay the manager clears its state
 * and hands over the result. The tests advance the engine's frames themselves and compare frame
 * numbers, so the timing is exact. Purchase events are checked on the same manager through the
 * recorded analytics.
 */
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "framework/services/DPGameManager.h"
#include "platform/analytics/Analytics.h"
#include "tests/framework/ads/AdsFixture.h"

using Potwise::DPGameManager;

class GameManagerTest : public testsupport::AdsTest {
  protected:
    DPGameManager* MakeManager() {
        auto* manager = engine::GameObject::Create("GameManager")->AddComponent<DPGameManager>();
        return manager;
    }
};

// The outcome arrives on the first frame on which the video has been reported finished for at least
// 0.1 s of frame time: at 60 frames per second, 6 or 7 frames after the close.
TEST_F(GameManagerTest, CallbackComesOneTenthOfASecondAfterTheVideoEnded) {
    KR::KRAdsHandler* ads = Facade();
    DPGameManager* manager = MakeManager();
    // The base and the derived class each have a static pointer of this name, and creating the
    // component must set both to the same object.
    EXPECT_EQ(DPGameManager::I, manager);
    EXPECT_EQ(KR::KRGameManager::I, manager);
    std::vector<bool> results;
    int calledFrame = -1;
    ASSERT_TRUE(manager->ShowVideoAds(DPGameManager::VideoPlace::SkipLevel, 7, [&](bool ok) {
        results.push_back(ok);
        calledFrame = engine::Time::FrameCount();
    }));
    EXPECT_TRUE(manager->m_waittingForVideo);
    EXPECT_EQ(manager->m_videoAdsPosition, 0);
    EXPECT_EQ(manager->m_videoAdsExtraData, 7);
    ASSERT_TRUE(RunUntil([&] { return ads->IsRewaredVideoFinished(); }));
    const int finishedFrame = engine::Time::FrameCount();
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 60));
    // 0.1 s at 60 frames per second is 6 frames; a seventh is allowed because six added steps of
    // 1/60 may round to just under 0.1.
    EXPECT_GE(calledFrame - finishedFrame, 6);
    EXPECT_LE(calledFrame - finishedFrame, 7);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(manager->m_waittingForVideo);
    // -1 stands for no request, since 0 is a real place.
    EXPECT_EQ(manager->m_videoAdsPosition, -1);
    EXPECT_FALSE(ads->IsRewaredVideoFinished()) << "the facade's flags were reset";
    EXPECT_EQ(ads->LastAdsTime(), static_cast<int>(engine::Time::TimeSinceStart()))
        << "the interstitial wait starts again now";
    // One more second gives the replacement video time to load and would also expose a second call
    // of the callback.
    Frames(60);
    EXPECT_TRUE(ads->IsRewardBasedVideoLoaded()) << "the next video was requested";
    EXPECT_EQ(results.size(), 1u) << "called once";
}

TEST_F(GameManagerTest, NoVideoLeavesTheWaitAloneAndSaysSo) {
    // The setting has to change before the network is configured and the facade created, so that
    // no video is loaded by the time of the request.
    engine::Settings::Override("ads.fill", "never");
    ConfigureNetwork();
    Facade();
    DPGameManager* manager = MakeManager();
    bool called = false;
    engine::LogCapture log;
    EXPECT_FALSE(manager->ShowVideoAds(1, 3, [&](bool) { called = true; }));
    EXPECT_EQ(manager->m_videoAdsPosition, -1);
    EXPECT_EQ(manager->m_videoAdsExtraData, -1);
    EXPECT_FALSE(manager->m_waittingForVideo);
    // Thirty frames are well past the 6 or 7 a result needs, so a late callback would show up
    // here.
    Frames(30);
    EXPECT_FALSE(called);
}

// A requester that asks again from inside its callback keeps its new callback (clearing after the
// call would drop it).
TEST_F(GameManagerTest, CallbackMayAskForTheNextVideo) {
    Facade();
    DPGameManager* manager = MakeManager();
    bool firstDone = false;
    ASSERT_TRUE(manager->ShowVideoAds(0, 0, [&](bool) {
        firstDone = true;
        manager->ShowVideoAds(1, 0, [](bool) {});
    }));
    ASSERT_TRUE(RunUntil([&] { return firstDone; }));
    // The callback still set here is the one from the inner request: the manager must empty its
    // slot before it calls the old one.
    EXPECT_TRUE(static_cast<bool>(manager->m_rewaredCallBack));
}

TEST_F(GameManagerTest, PurchaseSuccessRecordsItsEventOutsideARestore) {
    DPGameManager* manager = MakeManager();
    manager->OnPurchaseSuccessed("NO_ADS", 1);
    // A restore repeats purchases already counted, so the second call must add no event and the
    // list below holds one.
    manager->m_restoring = true;
    manager->OnPurchaseSuccessed("NO_ADS", 1);
    manager->OnTransactionsRestored(true);
    EXPECT_FALSE(manager->m_restoring);
    const auto events = platform::analytics::Analytics::DumpEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "design");
    EXPECT_EQ(events[0]["name"], "IAP_NO_ADS");
    EXPECT_FALSE(KR::KRGameManager::BuyProduct("NO_ADS"));
}
