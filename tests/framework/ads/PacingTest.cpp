/*
 * Checks when the facade lets an interstitial through: the countdown, the one-time skip, the
 * forced showing, and the stored and remote switches. Time is the game clock in whole seconds, so
 * the tests step to an exact second and try on both sides of a threshold. LastAdsTime is the
 * second the countdown runs from; first play, showing and closing each move it. Settings for the
 * ad network must be followed by ConfigureNetwork, and stored values are written before Facade()
 * makes the handler.
 */
#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/object/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "platform/ads/TestAdScreen.h"
#include "tests/framework/ads/AdsFixture.h"

using engine::KeyValueStore;
using KR::KRAdsHandler;

class PacingTest : public testsupport::AdsTest {
  protected:
    // Offers interstitials as the level flow does, and waits for each shown one to close.
    bool Offer(KRAdsHandler* ads) { return ads->ShowInterstitial(true, false); }
    // Leaves with the next interstitial loaded, so that a refusal afterwards comes from the clock
    // and not from a missing ad.
    void WaitForClose(KRAdsHandler* ads) {
        ASSERT_TRUE(RunUntil([&] { return !platform::ads::TestAdScreen::IsPresenting(); }));
        // The closed event restarts the countdown; the next level start asks for a new one.
        ads->RequestInterstitial();
        Frames(60);
        ASSERT_TRUE(ads->IsInterstitialLoaded());
    }
};

// Defaults (no stored values): 90 s after the first gameplay start, then 75 s after the last close.
TEST_F(PacingTest, DefaultTimelineCountsFromFirstPlayThenFromTheClose) {
    KRAdsHandler* ads = Facade();
    ASSERT_TRUE(ads->IsInterstitialLoaded());
    RunToClock(10);
    ads->OnFirstPlay();
    EXPECT_EQ(ads->LastAdsTime(), 10);
    // The count starts at 10 and the first threshold is 90, so the ad is due at 100; second 99 is
    // one short.
    RunToClock(99);
    EXPECT_FALSE(Offer(ads)) << "89 s after the first play";
    RunToClock(100);
    EXPECT_TRUE(Offer(ads)) << "exactly 90 s: the threshold itself shows";
    EXPECT_TRUE(ads->FirstAdShown());
    // Shown at second 100, with the start of the next count put 5 s ahead.
    EXPECT_EQ(ads->LastAdsTime(), 105) << "ResetTimer(5) right after showing";
    ads->OnFirstPlay();  // later calls do nothing
    EXPECT_EQ(ads->LastAdsTime(), 105);
    WaitForClose(ads);
    const int closedAt = ads->LastAdsTime();
    // The close replaces the provisional 105 with the real time: 100 + 2 = 102. The next ad is
    // then due at 102 + 75 = 177, and 176 is still refused.
    EXPECT_EQ(closedAt, 102) << "closed after the 2 s auto-close: the countdown starts there";
    RunToClock(closedAt + 74);
    EXPECT_FALSE(Offer(ads));
    RunToClock(closedAt + 75);
    EXPECT_TRUE(Offer(ads));
}

TEST_F(PacingTest, ResetTimerWithFiveCountsFromFiveSecondsAhead) {
    KeyValueStore::SetInt("freq_ad", 75);
    KRAdsHandler* ads = Facade();
    ads->OnShowAd();  // first shown, threshold becomes freq_ad, ResetTimer(5)
    const int base = Clock();
    // Counting starts at base + 5, so 79 is 74 s into the count and 80 is the full 75.
    RunToClock(base + 79);
    EXPECT_FALSE(ads->ShouldShowInsterstitial());
    RunToClock(base + 80);
    EXPECT_TRUE(ads->ShouldShowInsterstitial());
}

TEST_F(PacingTest, ResetTimerLogsFrequencyAndDelayAsOneNumber) {
    KRAdsHandler* ads = Facade();
    engine::LogCapture log;
    ads->ResetTimer(0);
    // The frequency 75 and the delay 0 are written with nothing between them.
    EXPECT_TRUE(log.Contains("ResetICount 750"));
}

TEST_F(PacingTest, IgnoreInterstitialSkipsOneChanceAndRequestsNothing) {
    engine::Settings::Override("ads.fill", "never");
    ConfigureNetwork();
    // With a first threshold of 0 the clock no longer holds the ad back, which leaves the flag and
    // the missing ad as the reasons for the refusals below.
    KeyValueStore::SetInt("first_ad", 0);
    KRAdsHandler* ads = Facade();
    RunToClock(6);
    const auto& slot = KR::KRGoogleAdsHandler::Existing()->Slot(0);
    ASSERT_EQ(slot.Status(), KR::AdStatus::FailedToLoad);
    ads->IgnoreInterstitial = true;
    EXPECT_FALSE(Offer(ads));
    // The refused call clears the flag itself, so it costs one chance and the caller need not set
    // it back.
    EXPECT_FALSE(ads->IgnoreInterstitial);
    EXPECT_EQ(slot.Status(), KR::AdStatus::FailedToLoad) << "nothing was requested";
    EXPECT_FALSE(Offer(ads)) << "the next chance is decided normally: due, but nothing loaded";
    EXPECT_EQ(slot.Status(), KR::AdStatus::Requesting) << "so a new one is requested";
}

TEST_F(PacingTest, MustShowBypassesOnlyTheClock) {
    engine::Settings::Override("ads.fill", "never");
    ConfigureNetwork();
    KRAdsHandler* ads = Facade();
    const auto* google = KR::KRGoogleAdsHandler::Existing();
    ASSERT_NE(google, nullptr);
    EXPECT_EQ(google->Slot(0).Status(), KR::AdStatus::FailedToLoad);
    EXPECT_FALSE(ads->ShowInterstitial(true, true)) << "nothing loaded";
    EXPECT_EQ(google->Slot(0).Status(), KR::AdStatus::Requesting) << "bRequestNew asked for a new one";

    engine::Settings::Override("ads.fill", "always");
    ConfigureNetwork();
    // The second half needs a fresh run: network, engine and scene are set up again, and the
    // facade is fetched anew instead of using the earlier pointer.
    engine::Engine::Reset(7);
    engine::SceneManager::LoadSceneNow("AdsEmpty");
    ads = Facade();
    EXPECT_FALSE(ads->ShouldShowInsterstitial()) << "far from 90 s";
    EXPECT_TRUE(ads->ShowInterstitial(true, true));
    ads->NoInterstitial = true;
    EXPECT_FALSE(ads->ShowInterstitial(true, true)) << "the switch still applies";
}

// The stored no-ads state and the remote ad switch, as they meet at start-up.
TEST_F(PacingTest, SwitchesDecideBannerAndInterstitialsButNeverRewardedVideos) {
    struct Case {
        const char* name;
        int storedNoAds;
        const char* remoteAdOn;  // nullptr: no remote value
        bool expectOff;
    };
    const Case cases[] = {
        {"defaults", 0, nullptr, false},   {"stored no-ads", 1, nullptr, true},
        {"remote ad_on 0", 0, "0", true},  {"remote ad_on 2", 0, "2", true},
        {"remote ad_on 1", 0, "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset(7);
        KeyValueStore::DeleteAll();
        ConfigureNetwork();
        engine::SceneManager::LoadSceneNow("AdsEmpty");
        KR::KRGARemoteCfgs::ResetForNewRun();
        // Both values go in after the store was emptied and before the facade is made. The 0 makes
        // an interstitial due, so its showing depends on the switches alone.
        KeyValueStore::SetInt("first_ad", 0);
        KeyValueStore::SetInt(KRAdsHandler::NO_ADS, c.storedNoAds);
        KRAdsHandler* ads = Facade();
        RunToClock(6);
        // Only the text "1" counts as on here, so "2" is stored as 0. The default of -1 in the
        // check tells a stored 0 from no value at all.
        if (c.remoteAdOn) {
            // As the remote update does: store the switch and apply it.
            KR::KRGARemoteCfgs::SetAdOn(std::string(c.remoteAdOn) == "1");
            EXPECT_EQ(KeyValueStore::GetInt("ad_on", -1), std::string(c.remoteAdOn) == "1" ? 1 : 0);
        }
        ads->ShowBanner();
        Frames(2);
        EXPECT_EQ(ads->NoBanner, c.expectOff);
        EXPECT_EQ(ads->NoInterstitial, c.expectOff);
        EXPECT_EQ(platform::ads::TestAdScreen::BannerShown(), !c.expectOff);
        EXPECT_EQ(ads->ShowInterstitial(true, false), !c.expectOff);
        ASSERT_TRUE(RunUntil([] { return !platform::ads::TestAdScreen::IsPresenting(); }));
        Frames(60);
        EXPECT_TRUE(ads->IsRewardBasedVideoLoaded()) << "rewarded videos stay on";
        // Follows the stored state alone: a remote 0 turns banner and interstitials off, yet this
        // stays false.
        EXPECT_EQ(ads->IsNoAdsActived(), c.storedNoAds == 1);
    }
}

TEST_F(PacingTest, WithoutTheSettingsAssetTheFacadeRunsWithoutAdapter) {
    engine::AssetPaths::SetRoots({m_dir.Path()});
    // Without this, a settings asset cached earlier could still be found after the roots have
    // changed.
    engine::Resources::ClearCache();
    engine::LogCapture log;
    KRAdsHandler* ads = Facade();
    EXPECT_TRUE(log.Contains("Initialize Google Ads Failed"));
    EXPECT_TRUE(ads->AdsList().empty());
    EXPECT_FALSE(ads->IsInterstitialLoaded());
    EXPECT_FALSE(ads->IsRewardBasedVideoLoaded());
    EXPECT_FALSE(ads->ShowInterstitial(true, true));
    // The roots and the cache are shared by the whole process, so they are put back for later
    // tests. The checks above are EXPECTs, which let a failing test still get here.
    engine::AssetPaths::SetRoots({POTWISE_ASSET_DIR, POTWISE_GENERATED_ASSET_DIR});
    engine::Resources::ClearCache();
}
