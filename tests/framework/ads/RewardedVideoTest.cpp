/*
 * Follows a rewarded video from the request to the result that the facade reports. One test feeds
 * reports straight into a bare handler; the others go through the test network, where showing
 * returns at once with WAITTING and later frames bring the outcome. Reward and close are separate
 * events: a video can have earned its reward and still be on the screen. After a showing, the
 * flags are reset before the next video is requested.
 */
#include "engine/core/Log.h"
#include "platform/ads/TestAdScreen.h"
#include "tests/framework/ads/AdsFixture.h"

using KR::KRAdsHandler;
using KR::VIDEO_AD_STATUS;

// The facade's result fields for the orders in which an adapter can report.
TEST(RewardedVideoProtocol, ResultsForEveryOrderOfEvents) {
    struct Case {
        const char* name;
        // Applied in order, and a success wins whichever side of the close it falls on: {true,
        // false} then {false, true} stays SUCCESS, and the reverse order turns FAILED into
        // SUCCESS.
        std::vector<std::pair<bool, bool>> reports;  // (success, finished)
        VIDEO_AD_STATUS result;
        bool finished;
    };
    const Case cases[] = {
        {"reward then close", {{true, false}, {false, true}}, VIDEO_AD_STATUS::SUCCESS, true},
        {"close without reward", {{false, true}}, VIDEO_AD_STATUS::FAILED, true},
        {"reward after close", {{false, true}, {true, false}}, VIDEO_AD_STATUS::SUCCESS, true},
        {"reward, not yet closed", {{true, false}}, VIDEO_AD_STATUS::SUCCESS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A handler of its own for each case, without a run or an adapter, so no report carries
        // over.
        KRAdsHandler ads;
        for (auto [success, finished] : c.reports)
            ads.OnKRVideoResult(success, finished);
        EXPECT_EQ(ads.VideoResult(), c.result);
        EXPECT_EQ(ads.IsRewaredVideoShown(), c.result == VIDEO_AD_STATUS::SUCCESS);
        ads.ResetRewardedVideoFlags();
        EXPECT_EQ(ads.VideoResult(), VIDEO_AD_STATUS::INVALID);
        EXPECT_FALSE(ads.IsRewaredVideoFinished());
    }
}

class RewardedVideoTest : public testsupport::AdsTest {};

// The whole road through the test network, one outcome setting at a time.
TEST_F(RewardedVideoTest, NetworkOutcomesReachTheFacade) {
    struct Case {
        const char* outcome;
        VIDEO_AD_STATUS result;
        bool drawn;  // the video was on the screen
    };
    const Case cases[] = {
        {"watch", VIDEO_AD_STATUS::SUCCESS, true},
        {"closeEarly", VIDEO_AD_STATUS::FAILED, true},
        {"failToShow", VIDEO_AD_STATUS::FAILED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        engine::Engine::Reset(7);
        // Has to come before ConfigureNetwork, through which changed settings take effect.
        engine::Settings::Override("ads.rewardedOutcome", c.outcome);
        ConfigureNetwork();
        engine::SceneManager::LoadSceneNow("AdsEmpty");
        KRAdsHandler* ads = Facade();
        ASSERT_TRUE(ads->IsRewardBasedVideoLoaded());
        ads->ShowRewardBasedVideo(false);
        // Even a video that fails to show is still waiting here; the failure arrives with a later
        // frame.
        EXPECT_EQ(ads->VideoResult(), VIDEO_AD_STATUS::WAITTING);
        EXPECT_FALSE(ads->IsRewardBasedVideoLoaded()) << "showing drops the adapter's video";
        EXPECT_EQ(platform::ads::TestAdScreen::IsPresenting(), c.drawn);
        ASSERT_TRUE(RunUntil([&] { return ads->IsRewaredVideoFinished(); }));
        EXPECT_EQ(ads->VideoResult(), c.result);
        EXPECT_FALSE(platform::ads::TestAdScreen::IsPresenting());
    }
}

TEST_F(RewardedVideoTest, WatchedVideoCountsDownThenRewardsThenCloses) {
    // With automatic closing off, the ad stays up until Close is called, so reward and close can
    // be watched apart.
    engine::Settings::Override("ads.autoClose", "0");
    ConfigureNetwork();
    KRAdsHandler* ads = Facade();
    ads->ShowRewardBasedVideo(false);
    Frames(2);
    // Two frames at 1/60 s leave about 2.97 s, within the tolerance.
    EXPECT_NEAR(platform::ads::TestAdScreen::CountdownLeft(), 3.0, 0.05);
    Frames(60);
    EXPECT_EQ(ads->VideoResult(), VIDEO_AD_STATUS::WAITTING) << "no reward before the end";
    // Together 2 + 60 + 130 = 192 frames, or 3.2 s, just past the 3 s video; the check before
    // stood at about 1 s.
    Frames(130);
    EXPECT_EQ(ads->VideoResult(), VIDEO_AD_STATUS::SUCCESS);
    EXPECT_FALSE(ads->IsRewaredVideoFinished()) << "still on the screen: the player closes it";
    // Ten seconds, far more than the 2 s after which the ad would close with autoClose on.
    Frames(600);
    EXPECT_TRUE(platform::ads::TestAdScreen::IsPresenting()) << "a window's ad waits for its close button";
    platform::ads::TestAdScreen::Close();
    Frames(1);
    EXPECT_TRUE(ads->IsRewaredVideoFinished());
}

TEST_F(RewardedVideoTest, ClosingEarlyGivesNoReward) {
    engine::Settings::Override("ads.autoClose", "0");
    ConfigureNetwork();
    KRAdsHandler* ads = Facade();
    ads->ShowRewardBasedVideo(false);
    Frames(60);
    platform::ads::TestAdScreen::Close();
    // Closed after 1 s of 3, then run for 5 s more, so a reward still coming from the countdown
    // would show up.
    Frames(300);
    EXPECT_TRUE(ads->IsRewaredVideoFinished());
    EXPECT_EQ(ads->VideoResult(), VIDEO_AD_STATUS::FAILED);
}

TEST_F(RewardedVideoTest, UnusedRewardedIdSwitchesVideosOffForTheRun) {
    KRAdsHandler* ads = Facade();
    auto* settings = KR::KRGoogleMobileAdsIDSettings::I();
    ASSERT_NE(settings, nullptr);
    // The settings object outlives this change, so the ID is kept to be put back below.
    const std::string kept = settings->adMobAndroidAdIDs.RewardedID;
    settings->adMobAndroidAdIDs.RewardedID = "unused";
    ads->ShowRewardBasedVideo(false);  // drops the loaded one
    Frames(120);
    ads->ResetRewardedVideoFlags();
    ads->RequestRewaredVideo();
    Frames(120);
    EXPECT_FALSE(ads->IsRewardBasedVideoLoaded());
    // The ID is usable again, so what still keeps videos away is the handler's memory of having
    // met the unused one.
    settings->adMobAndroidAdIDs.RewardedID = kept;
    ads->RequestRewaredVideo();
    Frames(120);
    EXPECT_FALSE(ads->IsRewardBasedVideoLoaded()) << "off for the rest of the run";
}

// The adapter lets go of a video once it is shown: asking to show again right away finds nothing to
// show (and so requests nothing) until the facade asks for the next one.
TEST_F(RewardedVideoTest, ShowingDropsTheAdaptersVideo) {
    KRAdsHandler* ads = Facade();
    KR::KRGoogleAdsHandler* google = KR::KRGoogleAdsHandler::Existing();
    ASSERT_TRUE(google->IsRewardedVideoLoaded());
    ads->ShowRewardBasedVideo(false);
    ASSERT_EQ(ads->VideoResult(), KR::VIDEO_AD_STATUS::WAITTING);
    // Opened after the first showing, so it holds only what the second attempt logs.
    engine::LogCapture log;
    EXPECT_FALSE(google->ShowRewardBasedVideo(true));
    EXPECT_FALSE(log.Contains("Reward based video ad is not ready yet"));
    EXPECT_NE(google->VideoStatus(), KR::AdStatus::Requesting);
    ASSERT_TRUE(RunUntil([&] { return ads->IsRewaredVideoFinished(); }));
    ads->ResetRewardedVideoFlags();
    ads->RequestRewaredVideo();
    // Read before any frame runs; with a load time of 0.5 s the video cannot be Loaded yet.
    EXPECT_EQ(google->VideoStatus(), KR::AdStatus::Requesting);
}
