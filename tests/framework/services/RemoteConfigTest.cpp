/*
 * Checks how remote ad settings reach the key-value store and the ad facade. Values start in
 * Analytics, which reads a file or a local HTTP address. UpdateConfigs copies them into the store
 * once they are ready and sets the banner and interstitial switches, while Init applies what an
 * earlier run stored. The usual order is facade, Init, remote answer, UpdateConfigs. The updated
 * flag and the remote values are static, so tests that go through several answers reset both
 * before each round.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "framework/services/KRRemoteCfgs.h"
#include "platform/ads/TestAdScreen.h"
#include "tests/engine/web/HttpTestServer.h"
#include "tests/framework/ads/AdsFixture.h"

using engine::KeyValueStore;
using KR::KRAdsHandler;
using KR::KRGARemoteCfgs;
using KR::KRRemoteCfgs;
using platform::analytics::Analytics;

class RemoteConfigTest : public testsupport::AdsTest {
  protected:
    // Remote values from a file, ready after the next frame.
    void Serve(const std::string& json) {
        const auto file = m_dir.Path() / "remote.json";
        std::ofstream(file) << json;
        Analytics::SetRemoteConfigSource(file.string());
        // Setting the source does not make the values ready at once; the engine has to step first.
        // A failed assertion below returns from Serve only, and the calling test carries on.
        Frames(1);
        ASSERT_TRUE(Analytics::IsRemoteConfigsReady());
    }
};

TEST_F(RemoteConfigTest, StoredValuesHaveTheirDefaults) {
    EXPECT_EQ(KRRemoteCfgs::GetRatingPopUp(), 2);
    EXPECT_EQ(KRRemoteCfgs::GetPleaseRatePopUp(), 5);
    EXPECT_EQ(KRRemoteCfgs::GetDefaultAd(), 0);
    // The wait before the first ad has two defaults: 40 here, and 60 in KRGARemoteCfgs. Init puts
    // the second in place of the first, as the next test shows.
    EXPECT_EQ(KRRemoteCfgs::GetFirstAdSeconds(), 40);
    EXPECT_EQ(KRGARemoteCfgs::GetFirstAd(), 60);
    EXPECT_EQ(KRGARemoteCfgs::GetFreqAd(), 45);
    EXPECT_TRUE(KRGARemoteCfgs::IsAdOn());
    KRRemoteCfgs::SetPleaseRatePopUp(9);
    EXPECT_EQ(KeyValueStore::GetInt("please_rate_pop_up", 0), 9);
}

TEST_F(RemoteConfigTest, InitResetsTheLevelValuesAndAppliesTheStoredSwitch) {
    // A level of 3 left by an earlier run must give way to 1000000. No first_ad or freq_ad is
    // stored, so the waits come from the defaults 60 and 45.
    KeyValueStore::SetInt("first_ad_level", 3);
    KeyValueStore::SetInt("ad_on", 0);
    KRGARemoteCfgs::Init();
    EXPECT_EQ(KRRemoteCfgs::GetFirstAdLevel(), 1000000);
    EXPECT_EQ(KRRemoteCfgs::GetAdFequencyLevels(), 1000000);
    EXPECT_EQ(KRRemoteCfgs::GetFirstAdSeconds(), 60);
    EXPECT_EQ(KRRemoteCfgs::GetAdFequencySeconds(), 45);
    KRAdsHandler* ads = KRAdsHandler::Instance();
    EXPECT_TRUE(ads->NoBanner);
    EXPECT_TRUE(ads->NoInterstitial);
    EXPECT_FALSE(KeyValueStore::HasKey("first_ad")) << "the facade keeps its own 90 until an update";
}

TEST_F(RemoteConfigTest, UpdateWaitsForReadyValuesAndAppliesThemOnce) {
    KRAdsHandler* ads = Facade();
    engine::LogCapture log;
    // No source is set yet. The call must not mark itself as done, or the once-only rule would
    // shut out the real values later.
    KRGARemoteCfgs::UpdateConfigs();
    EXPECT_FALSE(KRGARemoteCfgs::IsUpdated());
    EXPECT_TRUE(log.Lines().empty()) << "not ready: silent";
    EXPECT_FALSE(KeyValueStore::HasKey("ad_on"));

    Serve(R"({"ad_on": "1", "first_ad": "30", "freq_ad": "20"})");
    // Gives the clock a value other than zero, so the check on LastAdsTime shows that the update
    // itself set the time.
    RunToClock(3);
    KRGARemoteCfgs::UpdateConfigs();
    EXPECT_TRUE(KRGARemoteCfgs::IsUpdated());
    EXPECT_EQ(KeyValueStore::GetInt("first_ad", 0), 30);
    EXPECT_EQ(KeyValueStore::GetInt("freq_ad", 0), 20);
    EXPECT_EQ(KeyValueStore::GetInt("first_ad_seconds", 0), 30);
    EXPECT_EQ(KeyValueStore::GetInt("ad_frequency_seconds", 0), 20);
    EXPECT_TRUE(log.Contains("ad_on 1"));
    EXPECT_TRUE(log.Contains("first_ad 30"));
    EXPECT_TRUE(log.Contains("freq_ad 20"));
    EXPECT_EQ(ads->LastAdsTime(), 3) << "the wait starts again now";

    // This answer is ready as well, so only the updated flag keeps 30 from becoming 99.
    Serve(R"({"first_ad": "99"})");
    KRGARemoteCfgs::UpdateConfigs();
    EXPECT_EQ(KeyValueStore::GetInt("first_ad", 0), 30) << "once per process";
}

// What a remote answer leaves in the store and on the ad facade.
TEST_F(RemoteConfigTest, RemoteAnswersAndWhatTheyLeave) {
    struct Case {
        const char* name;
        int storedAdOn;  // -1: nothing stored before
        const char* answer;
        int adOn, firstAd, freqAd;  // stored afterwards (-1: still absent)
        bool adsOff;
    };
    // A missing key stores its default (1, 60 or 45), a text that is a whole number is stored, and
    // other text leaves the store alone. In the sixth case "yes", "9x" and " 7" are refused, the
    // last for its leading space, so ad_on stays at the stored 0 and both waits stay absent. A
    // JSON number counts as missing: ad_on 0 without quotes stores the default 1, and ads stay on.
    const Case cases[] = {
        {"all given", -1, R"({"ad_on": "1", "first_ad": "100", "freq_ad": "50"})", 1, 100, 50, false},
        {"ad_on 0", -1, R"({"ad_on": "0"})", 0, 60, 45, true},
        {"ad_on 2 turns ads off too", -1, R"({"ad_on": "2"})", 0, 60, 45, true},
        {"ad_on 1 after a stored 0", 0, R"({"ad_on": "1"})", 1, 60, 45, false},
        {"missing keys store the defaults", -1, "{}", 1, 60, 45, false},
        {"not numbers keep what is stored", 0, R"({"ad_on": "yes", "first_ad": "9x", "freq_ad": " 7"})", 0,
         -1, -1, true},
        {"out of range is not a number", -1, R"({"first_ad": "99999999999"})", 1, -1, 45, false},
        {"values that are not texts are ignored", -1, R"({"ad_on": 0, "first_ad": "12"})", 1, 12, 45, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs the state of a new process. Without the two ResetForNewRun calls the
        // second round's update would be skipped as already done, and without DeleteAll the values
        // of one case would show up in the next.
        engine::Engine::Reset(7);
        KeyValueStore::DeleteAll();
        ConfigureNetwork();
        engine::SceneManager::LoadSceneNow("AdsEmpty");
        KRGARemoteCfgs::ResetForNewRun();
        Analytics::ResetForNewRun();
        // Stored before Init runs, because Init applies the stored switch.
        if (c.storedAdOn >= 0)
            KeyValueStore::SetInt("ad_on", c.storedAdOn);
        KRAdsHandler* ads = Facade();
        KRGARemoteCfgs::Init();
        Serve(c.answer);
        KRGARemoteCfgs::UpdateConfigs();
        EXPECT_TRUE(KRGARemoteCfgs::IsUpdated());
        EXPECT_EQ(KeyValueStore::GetInt("ad_on", -1), c.adOn);
        EXPECT_EQ(KeyValueStore::GetInt("first_ad", -1), c.firstAd);
        EXPECT_EQ(KeyValueStore::GetInt("freq_ad", -1), c.freqAd);
        EXPECT_EQ(ads->NoBanner, c.adsOff);
        EXPECT_EQ(ads->NoInterstitial, c.adsOff);
        EXPECT_FALSE(ads->NoVideo) << "rewarded videos are never switched off";
    }
}

TEST_F(RemoteConfigTest, NotANumberIsRefusedWithItsReason) {
    Facade();
    Serve(R"({"first_ad": "ninety"})");
    // Created after Serve, so it holds only what the update logs.
    engine::LogCapture log;
    KRGARemoteCfgs::UpdateConfigs();
    EXPECT_TRUE(log.Contains("Remote value first_ad 'ninety' is not a whole number"));
    EXPECT_EQ(KR::KRAdsGARemoteCfgs::GetFirstAd(), 90) << "the facade's own default still holds";
}

// Sources that give no values: each is refused with its reason, never ready, and the stored values
// and defaults stay in force.
TEST_F(RemoteConfigTest, BadSourcesLeaveTheDefaults) {
    testsupport::HttpTestServer server;
    ASSERT_TRUE(server.Running());
    // Short enough for /slow?3 to hit the limit while the loop below still polls: 600 rounds with
    // a sleep of 2 ms last at least 1.2 seconds.
    engine::Settings::Override("remoteConfig.timeoutSeconds", "0.5");
    const auto notJson = m_dir.Path() / "broken.json";
    // The closing brace is left out, so this text does not parse. The array below does parse but
    // is not an object; both get the same reason.
    std::ofstream(notJson) << "{\"ad_on\": \"0\"";
    const auto array = m_dir.Path() / "array.json";
    std::ofstream(array) << R"(["ad_on", "0"])";
    struct Case {
        std::string source;
        const char* why;
    };
    // "imeout" leaves out the first letter so that either case matches. The connection case counts
    // on nothing listening on port 1. The last three fail the address check; localhost.example.com
    // begins like the local host's name but is a different host.
    const Case cases[] = {
        {notJson.string(), "is not a JSON object"},
        {array.string(), "is not a JSON object"},
        {(m_dir.Path() / "absent.json").string(), "cannot read"},
        {server.Url("/big"), "larger than 65536 bytes"},
        {server.Url("/fail"), "HTTP 500"},
        {server.Url("/truncate"), "Remote config refused"},
        {server.Url("/slow?3"), "imeout"},
        {"http://127.0.0.1:1/ok", "Remote config refused"},
        {"http://config.example.org/config.json", "is not an address on http://127.0.0.1"},
        {"file:///etc/hostname", "is not an address on http://127.0.0.1"},
        {"http://localhost.example.com/x", "is not an address on http://127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Analytics::ResetForNewRun();
        KRGARemoteCfgs::ResetForNewRun();
        engine::LogCapture log;
        Analytics::SetRemoteConfigSource(c.source);
        // A refusal shows itself by a log line, so the loop ends at the first one. The frames let
        // the engine take up the result, and the sleep gives the request real time to finish.
        for (int i = 0; i < 600 && log.Lines().empty(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(Analytics::IsRemoteConfigsReady());
        EXPECT_TRUE(log.Contains(c.why)) << (log.Lines().empty() ? "" : log.Lines().back().text);
        // An update without ready values leaves no trace. This differs from a readable "{}", which
        // stores the defaults and counts as an update.
        KRGARemoteCfgs::UpdateConfigs();
        EXPECT_FALSE(KRGARemoteCfgs::IsUpdated());
        EXPECT_FALSE(KeyValueStore::HasKey("ad_on"));
        EXPECT_EQ(KR::KRAdsGARemoteCfgs::GetFirstAd(), 90);
    }
}

// A slow answer misses the boot's update (stored values apply); it is applied when the update runs
// again after it arrived.
TEST_F(RemoteConfigTest, LateValuesWaitForTheNextUpdate) {
    testsupport::HttpTestServer server;
    ASSERT_TRUE(server.Running());
    Analytics::SetRemoteConfigSource(server.Url("/slow?0.5"));
    KRAdsHandler* ads = Facade();
    KRGARemoteCfgs::Init();
    KRGARemoteCfgs::UpdateConfigs();
    EXPECT_FALSE(KRGARemoteCfgs::IsUpdated());
    EXPECT_FALSE(ads->NoBanner);
    // Frames alone could run through faster than the server answers, so the condition also sleeps
    // for a moment each time.
    ASSERT_TRUE(RunUntil([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return Analytics::IsRemoteConfigsReady();
    }));
    // The fallback is "1", so "0" can only have come from the answer.
    EXPECT_EQ(Analytics::GetRemoteConfigsValueAsString("ad_on", "1"), "0");
    // Allowed to apply the values because the earlier call found nothing ready and left the
    // updated flag unset.
    KRGARemoteCfgs::UpdateConfigs();
    EXPECT_TRUE(ads->NoBanner);
    EXPECT_EQ(KeyValueStore::GetInt("ad_on", -1), 0);
}

// Every start applies the stored switch (on by default): a bought no-ads state must survive that,
// and a remote "ad_on" of 1 too.
TEST_F(RemoteConfigTest, BoughtNoAdsOutlastsTheSwitch) {
    // The purchase is in the store before the facade and Init are used, as on any start after
    // buying.
    KeyValueStore::SetInt(KRAdsHandler::NO_ADS, 1);
    KRAdsHandler* ads = Facade();
    KRGARemoteCfgs::Init();
    EXPECT_TRUE(ads->NoBanner);
    EXPECT_TRUE(ads->NoInterstitial);
    Serve(R"({"ad_on": "1"})");
    KRGARemoteCfgs::UpdateConfigs();
    EXPECT_TRUE(ads->NoBanner);
    EXPECT_TRUE(ads->NoInterstitial);
    // The purchase covers banners and interstitials; rewarded videos stay available.
    EXPECT_TRUE(ads->IsRewardBasedVideoLoaded());
}
