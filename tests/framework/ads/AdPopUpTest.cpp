/*
 * Drives the pop-up that announces an interstitial, from ShowAd through the countdown to the ad
 * and the closing thanks. ShowAd first asks whether an ad may be shown; once open, the pop-up
 * works frame by frame and asks the facade for the ad itself, so a refusal can come at either
 * point. The fixture makes the facade first, because the pop-up comes with it, and starts each
 * test with an interstitial loaded.
 */
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "framework/ads/KRShowAdPopUp.h"
#include "platform/ads/TestAdScreen.h"
#include "tests/framework/ads/AdsFixture.h"

using engine::KeyValueStore;
using KR::KRAdsHandler;
using KR::KRShowAdPopUp;

class AdPopUpTest : public testsupport::AdsTest {
  protected:
    KRShowAdPopUp* m_popup = nullptr;
    KRAdsHandler* m_ads = nullptr;

    void SetUp() override {
        AdsTest::SetUp();
        m_ads = Facade();
        m_popup = KRShowAdPopUp::I();
        ASSERT_NE(m_popup, nullptr) << "the template UIs/ShowAdCanvas";
        ASSERT_TRUE(m_ads->IsInterstitialLoaded());
    }
    std::string Count() const { return m_popup->m_countText->Text(); }
    bool Open() const { return m_popup->GetGameObject()->ActiveInHierarchy(); }
    // Runs until the pop-up has closed (the ad itself may still be up, and closes by itself).
    void RunUntilClosed() {
        // An ASSERT in a helper leaves just the helper, so the calling test goes on after a
        // failure here. Once pop-up and ad are both gone, the next interstitial is requested and
        // given 60 frames to load, which lets a test show several in a row.
        ASSERT_TRUE(RunUntil([&] { return !Open(); }, 600));
        ASSERT_TRUE(RunUntil([] { return !platform::ads::TestAdScreen::IsPresenting(); }, 600));
        m_ads->RequestInterstitial();
        Frames(60);
    }
};

TEST_F(AdPopUpTest, MadeWithTheFacadeAndKeptAcrossScenes) {
    EXPECT_TRUE(m_popup->GetGameObject()->IsKeptAcrossScenes());
    EXPECT_FALSE(Open()) << "closed until asked";
    EXPECT_FLOAT_EQ(m_popup->m_darkCol.a, 0.7f) << "the dark panel's authored colour";
}

TEST_F(AdPopUpTest, CountsDownThenShowsTheAdThenThanks) {
    KeyValueStore::SetInt("first_ad", 0);
    RunToClock(6);
    ASSERT_TRUE(KRShowAdPopUp::ShowAd("", false));
    EXPECT_TRUE(Open());
    EXPECT_TRUE(m_popup->m_holder->ActiveSelf());
    EXPECT_EQ(m_popup->m_showAdsText->Text(), "Showing Ads!");
    EXPECT_EQ(Count(), "3");
    std::vector<std::string> seen;
    int adFrame = -1;
    // Stops at the first frame with an ad on the screen. If none comes within 90 frames, adFrame
    // stays -1 and the lower bound below fails.
    for (int frame = 1; frame <= 90 && adFrame < 0; ++frame) {
        Frames(1);
        // Only changes of the text are kept, so some 75 frames shrink to four entries.
        if (seen.empty() || seen.back() != Count())
            seen.push_back(Count());
        if (platform::ads::TestAdScreen::IsPresenting())
            adFrame = frame;
    }
    const std::vector<std::string> expected = {"3", "2", "1", "Thank you SOOOO much."};
    EXPECT_EQ(seen, expected);
    // At 60 frames a second, 1.25 s is 75 frames; two more are allowed.
    EXPECT_GE(adFrame, 75) << "the ad starts after 1.25 s";
    EXPECT_LE(adFrame, 77);
    RunUntilClosed();
    EXPECT_EQ(Count(), "We appreciate the support.") << "the second thank-you, taken when closing";
}

TEST_F(AdPopUpTest, ForcedShowingsAreClearAndRotateTheThanks) {
    // There are three texts, and the fourth showing starts again with the first.
    const std::vector<std::string> expected = {"Thank you SOOOO much.", "We appreciate the support.",
                                               "Have a nice day.", "Thank you SOOOO much."};
    for (const std::string& thanks : expected) {
        SCOPED_TRACE(thanks);
        ASSERT_TRUE(KRShowAdPopUp::ShowAd("", true)) << "forced: no pacing";
        EXPECT_FALSE(m_popup->m_holder->ActiveSelf()) << "no text at all";
        EXPECT_FLOAT_EQ(m_popup->m_darkBG->Color().a, 0.0001f);
        EXPECT_TRUE(m_popup->m_darkBG->RaycastTarget()) << "the clear backdrop still takes touches";
        Frames(1);
        EXPECT_TRUE(platform::ads::TestAdScreen::IsPresenting()) << "asked for the ad on its first frame";
        RunUntilClosed();
        EXPECT_EQ(Count(), thanks);
    }
}

TEST_F(AdPopUpTest, RefusedWhenPacingSaysNoOrAdsAreOff) {
    EXPECT_FALSE(KRShowAdPopUp::ShowAd("", false)) << "far from 90 s";
    EXPECT_FALSE(Open());
    m_ads->OnNoAdsActived();
    EXPECT_FALSE(KRShowAdPopUp::ShowAd("", true)) << "no-ads: not even forced";
    EXPECT_FALSE(Open());
}

TEST_F(AdPopUpTest, ClosesAtOnceWhenTheFacadeDeclines) {
    ASSERT_TRUE(KRShowAdPopUp::ShowAd("", true));
    // Set between ShowAd, which has already agreed and opened the pop-up, and the first frame, on
    // which the pop-up asks for its ad. The refusal therefore meets an open pop-up.
    m_ads->IgnoreInterstitial = true;  // the facade says no when the pop-up asks
    Frames(2);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(platform::ads::TestAdScreen::IsPresenting());
    EXPECT_EQ(m_popup->m_thankCount, 0) << "no thanks without an ad";
}
