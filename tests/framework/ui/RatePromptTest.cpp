/*
 * Drives the rating prompt and the rate menu through openings, answers and restarts, and checks
 * what they show, store and open. StartRun builds a fresh world over the same data directory, so a
 * second call in a test stands for quitting and starting again: what was in memory is gone, what
 * was stored stays. Openings go through the static ShowRatePopup, whose result says whether a step
 * was shown; answers go through the buttons that StartRun built. StartRun also replaces both page
 * pointers, so a copy kept from before it must not be used afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Label.h"
#include "framework/ads/KRAdsHandler.h"
#include "framework/motion/KRHelper.h"
#include "framework/ui/UIKRRatePopup.h"
#include "platform/ads/MobileAds.h"
#include "tests/framework/ui/PageFixture.h"

using namespace pagetest;
using engine::GameObject;
using engine::KeyValueStore;
using KR::UIKRRatePopup;
namespace ui = engine::ui;

class RatePromptTest : public PageTest {
  protected:
    void SetUp() override {
        PageTest::SetUp();
        // The list of opened URLs is static. It is emptied here so that the tests expecting
        // exactly one URL do not count those of an earlier test.
        engine::Application::ClearOpenedUrls();
        StartRun();
    }
    void TearDown() override {
        PageTest::TearDown();
        platform::ads::MobileAds::ResetForNewRun();
    }
    // One run of the application on the same data directory: a fresh world, the store reopened, the
    // handler with both rating pages.
    void StartRun() {
        engine::Engine::Reset(7);
        // Closing before opening makes the values come back from the data directory, which is what
        // the restart checks rely on.
        KeyValueStore::Close();
        KeyValueStore::Open(m_dir.Path());
        MakeHandler();
        GameObject* page = m_handlerObj->CreateChild("UIRatePopup");
        page->AddComponent<ui::Canvas>()->SetOverrideSorting(true);
        page->AddComponent<ui::CanvasGroup>();
        page->AddComponent<KR::RadiusRaycaster>();
        ui::UIFactory::CreateImage(page, "DarkPanel", {0.5f, 0.5f}, {0, 0}, {720, 1280},
                                   engine::Vec4(0, 0, 0, 0.6f));
        GameObject* like =
            ui::UIFactory::CreateElement(page, "DoYouLikeBar", {0.5f, 0.5f}, {0, 0}, {600, 500})
                ->GetGameObject();
        ui::UIFactory::CreateLabel(like, "RateText", {0.5f, 1.0f}, {0, -60}, {560, 80}, "", 36);
        ui::UIFactory::CreateImage(like, "GameIcon", {0.5f, 0.5f}, {0, 0}, {160, 160});
        ui::UIFactory::CreateButton(like, "YesButton", {0.5f, 0.0f}, {-140, 80}, {220, 90},
                                    engine::Vec4(1.0f));
        ui::UIFactory::CreateButton(like, "ExitButton", {0.5f, 0.0f}, {140, 80}, {220, 90},
                                    engine::Vec4(1.0f));
        GameObject* rate =
            ui::UIFactory::CreateElement(page, "RateBar", {0.5f, 0.5f}, {0, 0}, {600, 500})->GetGameObject();
        ui::UIFactory::CreateImage(rate, "GameIconRate", {0.5f, 0.5f}, {0, 0}, {160, 160});
        ui::UIFactory::CreateButton(rate, "RateButton", {0.5f, 0.0f}, {0, 80}, {300, 90}, engine::Vec4(1.0f));
        popup = page->AddComponent<UIKRRatePopup>();

        GameObject* menu = m_handlerObj->CreateChild("UIRateMenu");
        menu->AddComponent<ui::Canvas>()->SetOverrideSorting(true);
        menu->AddComponent<ui::CanvasGroup>();
        // All five share one place and size. The tests press them as objects, not by touch, so the
        // overlap does not matter.
        for (const char* name : {"DarkPanel", "BackButton", "MainMenuButton", "RateButton", "OtherButton"})
            ui::UIFactory::CreateButton(menu, name, {0.5f, 0.5f}, {0, 0}, {100, 100}, engine::Vec4(1.0f));
        rateMenu = menu->AddComponent<KR::UIKRRateMenu>();
        // Waking waits until both pages have their children and components, and one frame then
        // runs before a test touches them.
        Wake();
        Frames(1);
    }
    ui::Button* ButtonOf(KR::UIPage* page, const char* name) {
        return KR::KRHelper::FindChildRecursive<ui::Button>(page->GetGameObject(), name);
    }
    // Reads the bar's own active flag, so it tells which step was chosen, not whether the page
    // around it is showing. The name must be a direct child of the popup, since the result of Find
    // is used unchecked.
    bool Bar(const char* name) {
        return popup->GetGameObject()->GetTransform()->Find(name)->GetGameObject()->ActiveSelf();
    }
    // Openings until one shows a step; returns how many it took (0: none within the limit).
    int OpeningsUntilShown(int limit = 10) {
        for (int i = 1; i <= limit; ++i) {
            if (UIKRRatePopup::ShowRatePopup())
                return i;
        }
        return 0;
    }
    // Waits out the fade before pressing: the first test finds the transition factor above 0.9
    // after the same 30 frames.
    void Press(const char* name) {
        Frames(30);
        ButtonOf(popup, name)->Press();
    }
    UIKRRatePopup* popup = nullptr;
    KR::UIKRRateMenu* rateMenu = nullptr;
};

TEST_F(RatePromptTest, LikeQuestionOnTheSecondOpeningThenTheRateRequestFiveLater) {
    EXPECT_FALSE(UIKRRatePopup::ShowRatePopup());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "an opening that shows nothing leaves the game running";
    EXPECT_TRUE(UIKRRatePopup::ShowRatePopup());
    EXPECT_TRUE(Bar("DoYouLikeBar"));
    EXPECT_FALSE(Bar("RateBar"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the game pauses";
    EXPECT_EQ(KeyValueStore::GetInt("KR_GAME_DO_YOU_LIKE"), 1) << "stored when shown, not when answered";

    // Frames keep passing at time scale 0. A fade driven by scaled time would stay at its start
    // and fail the check below.
    Frames(30);
    EXPECT_EQ(popup->m_rateText->Text(), "Do you like Potwise 3D ?");
    EXPECT_GT(popup->TransitionFactor(), 0.9f) << "the prompt fades in although the game stands still";
    Press("YesButton");
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf()) << "closed at once";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(KeyValueStore::GetInt("KR_GAME_RATED"), 0);

    // The question came on opening 2, so the rate request comes on opening 7 of this run.
    EXPECT_EQ(OpeningsUntilShown(), 5);
    EXPECT_TRUE(Bar("RateBar"));
    EXPECT_FALSE(Bar("DoYouLikeBar"));
    // Showing the rate bar is enough to set this; its button has not been pressed yet.
    EXPECT_EQ(KeyValueStore::GetInt("KR_GAME_RATED"), 1);
    Press("RateButton");
    EXPECT_EQ(engine::Application::OpenedUrls().size(), 1u) << "the store page";
    // Twenty openings go well past both waits, 2 and 5, so a prompt that merely started over would
    // be caught.
    EXPECT_EQ(OpeningsUntilShown(20), 0) << "finished for good";
}

TEST_F(RatePromptTest, ExitOrRateOnTheLikeStepFinishesThePromptAcrossRuns) {
    for (const char* answer : {"ExitButton", "RateButton"}) {
        SCOPED_TRACE(answer);
        // Without this the second answer would start from the stored flags of the first, and the
        // question would not come on opening 2.
        KeyValueStore::DeleteAll();
        StartRun();
        ASSERT_EQ(OpeningsUntilShown(), 2);
        Frames(30);
        // Calls the page's click method directly because RateButton sits in RateBar, which is not
        // the active bar while the question shows.
        popup->OnButtonClicked(ButtonOf(popup, answer));  // whichever bar holds it
        EXPECT_EQ(KeyValueStore::GetInt("KR_GAME_RATED"), 1);
        EXPECT_EQ(OpeningsUntilShown(20), 0);
        StartRun();
        EXPECT_TRUE(popup->m_rateShown) << "loaded from the store";
        EXPECT_EQ(OpeningsUntilShown(20), 0) << "also after a restart";
    }
}

TEST_F(RatePromptTest, ALikeQuestionLeftUnansweredIsNotAskedAgainInTheNextRun) {
    ASSERT_EQ(OpeningsUntilShown(), 2);
    StartRun();  // quit while the question was showing
    EXPECT_EQ(UIKRRatePopup::RateCount, 0) << "a new run counts from zero";
    EXPECT_TRUE(popup->m_likeShown);
    // The stored flag makes this run skip the question at opening 2, so the count from zero goes
    // on to the rate request at 5.
    EXPECT_EQ(OpeningsUntilShown(), 5);
    EXPECT_TRUE(Bar("RateBar"));
}

TEST_F(RatePromptTest, TheRemoteCountsPaceTheSteps) {
    // The page is already awake, so the openings themselves have to pick these counts up. They
    // replace the waits of 2 and 5 seen in the other tests with 1 and 2.
    KeyValueStore::SetInt("rating_pop_up", 1);
    KeyValueStore::SetInt("please_rate_pop_up", 2);
    EXPECT_EQ(OpeningsUntilShown(), 1);
    Press("YesButton");
    EXPECT_EQ(OpeningsUntilShown(), 2);
    EXPECT_TRUE(Bar("RateBar"));
}

TEST_F(RatePromptTest, TheRateMenuClosesOnItsButtonsAndTheBackKeyAndRatesOnItsRateButton) {
    KR::KRAdsHandler* ads = KR::KRAdsHandler::Instance();
    ASSERT_NE(ads, nullptr);
    // Cleared first so that the check after the loop proves that rating set it.
    ads->IgnoreInterstitial = false;
    for (const char* name : {"BackButton", "MainMenuButton", "DarkPanel", "OtherButton", "RateButton"}) {
        SCOPED_TRACE(name);
        rateMenu->Enable(true);
        Frames(30);
        ButtonOf(rateMenu, name)->Press();
        // No frame runs between the press and this check, so the menu has to close at once.
        // OtherButton leaves it open, and the next pass then enables a menu that is already
        // enabled.
        EXPECT_EQ(rateMenu->IsEnabled(), std::string(name) == "OtherButton");
    }
    EXPECT_EQ(engine::Application::OpenedUrls().size(), 1u);
    EXPECT_TRUE(ads->IgnoreInterstitial) << "the next interstitial after rating is skipped";
    rateMenu->Enable(true);
    Frames(30);
    PressBack();
    EXPECT_FALSE(rateMenu->IsEnabled());
}
