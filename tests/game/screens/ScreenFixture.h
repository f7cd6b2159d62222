/*
 * Builds the game's screens in code, as small trees of UI objects, so that their behaviour can be
 * tested with no prefab files. The builder methods create named elements, add the game's
 * components to them and fill the components' fields by hand. What Progress makes hangs from one
 * shared canvas, held in m_root and created on first use, while the selling screen carries its own
 * canvas. ScreenTest joins these builders to the game fixture and resets the screen state before
 * each test.
 */
#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/screens/SoldTextAnim.h"
#include "game/screens/UIFlyCoin.h"
#include "game/screens/UIItemCost.h"
#include "game/screens/UILevelButton.h"
#include "game/screens/UIOffer.h"
#include "game/screens/UIProgress.h"
#include "game/screens/VideoButtonBehavior.h"
#include "tests/support/GameFixture.h"

namespace screentest {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

// Small C++ versions of the screens, for the tests of their behaviour.
class ScreenBuilders {
  protected:
    // The accepted prices are cleared through a static call, so they belong to no single offer;
    // clearing them here keeps one test's sales out of the next.
    static void PrepareScreens() {
        engine::Screen::SetSize(720, 1280);
        Potwise::UIOffer::ClearAcceptedPrices();
    }

    // Creates the canvas on the first call and hands back the same object afterwards, so a test
    // can call it freely without ending up with two canvases.
    GameObject* Root() {
        if (!m_root)
            m_root = ui::UIFactory::CreateCanvas("Canvas")->GetGameObject();
        return m_root;
    }

    ui::RichLabel* Label(GameObject* parent, const std::string& name) {
        return ui::UIFactory::CreateRichLabel(parent, name, {0.5f, 0.5f}, {0, 0}, {300, 80}, "", 40.0f);
    }

    // The line object holds both the cost component and its two labels, so a caller can find the
    // component by the name of the line.
    UIItemCost* CostLine(GameObject* parent, const std::string& name) {
        GameObject* line =
            ui::UIFactory::CreateElement(parent, name, {0.5f, 0.5f}, {0, 0}, {400, 80})->GetGameObject();
        auto* cost = line->AddComponent<UIItemCost>();
        cost->m_itemTitleText = Label(line, "Title");
        cost->m_itemPriceText = Label(line, "Price");
        return cost;
    }

    ui::Button* Button(GameObject* parent, const std::string& name) {
        return ui::UIFactory::CreateButton(parent, name, {0.5f, 0.5f}, {0, 0}, {200, 100},
                                           engine::Vec4(1.0f));
    }

    // The meter starts empty and the component sits on the holder itself, so m_holder is the bar's
    // own transform.
    Potwise::UIProgress* Progress() {
        GameObject* holder =
            ui::UIFactory::CreateElement(Root(), "ProgressHolder", {0.5f, 0.5f}, {0, 0}, {500, 40})
                ->GetGameObject();
        auto* meter = ui::UIFactory::CreateImage(holder, "Meter", {0.5f, 0.5f}, {0, 0}, {500, 40});
        meter->SetType(ui::Image::Type::Filled);
        meter->SetFillAmount(0.0f);
        auto* bar = holder->AddComponent<Potwise::UIProgress>();
        bar->m_holder = holder->GetTransform();
        bar->m_meter = meter;
        bar->m_percentageText = Label(holder, "Percentage");
        return bar;
    }

    // The selling screen: offer bar (price line, badges, next and accept buttons), sold panel, coin
    // counter place, sold stamp place and an inactive coin template.
    Potwise::UIOffer* Offer() {
        Root();  // the event system
        GameObject* screen = GameObject::Create("OfferScreen");
        // The screen is switched off before it gets its components and is not switched on again
        // here, so UIOffer is fully wired before it is first active, and the caller receives an
        // inactive screen.
        screen->SetActive(false);
        auto* canvas = screen->AddComponent<ui::Canvas>();
        screen->AddComponent<ui::GraphicRaycaster>();
        GameObject* bar = ui::UIFactory::CreateElement(screen, "OfferBar", {0.5f, 0.5f}, {0, 0}, {600, 400})
                              ->GetGameObject();
        CostLine(bar, "OfferPrice");
        ui::UIFactory::CreateElement(bar, "BadDeal", {0.5f, 0.5f}, {0, 0}, {100, 40});
        ui::UIFactory::CreateElement(bar, "GoodDeal", {0.5f, 0.5f}, {0, 0}, {100, 40});
        ui::UIFactory::CreateElement(bar, "BestDeal", {0.5f, 0.5f}, {0, 0}, {100, 40});
        ui::Button* next = Button(bar, "NextOfferButton");
        Label(next->GetGameObject(), "NextOfferText");
        auto* wiggle = next->GetGameObject()->AddComponent<VideoButtonBehavior>();
        wiggle->SetEnabled(false);
        Button(bar, "AcceptOfferButton");
        GameObject* sold =
            ui::UIFactory::CreateElement(screen, "Sold", {0.5f, 0.5f}, {0, 0}, {400, 200})->GetGameObject();
        Label(sold, "SoldPrice");
        ui::Button* levels = Button(sold, "SelectSpecialLevelsButton");
        // Button places everything at the centre; this moves the button 300 units away, clear of
        // the 300 x 80 price label that stays there.
        levels->GetGameObject()->GetComponent<ui::RectTransform>()->SetAnchoredPosition({0, -300});
        sold->SetActive(false);
        // The counter and the stamp below are bare 10 x 10 elements: only their transforms are
        // used, as the two coin markers. This one hangs from the corner at anchor (1, 1).
        GameObject* counter =
            ui::UIFactory::CreateElement(screen, "CoinCounter", {1, 1}, {-100, -60}, {10, 10})
                ->GetGameObject();
        GameObject* stamp = ui::UIFactory::CreateElement(screen, "SoldCoins", {0.5f, 0.5f}, {0, 0}, {10, 10})
                                ->GetGameObject();
        GameObject* coin =
            ui::UIFactory::CreateImage(screen, "Coin", {0.5f, 0.5f}, {0, 0}, {60, 60})->GetGameObject();
        coin->AddComponent<UIFlyCoin>();
        coin->SetActive(false);

        auto* offer = screen->AddComponent<Potwise::UIOffer>();
        // Paths start below the screen and must match the names given above. Sold is already
        // inactive by now, so its price label has to be found inside an inactive panel.
        auto find = [&](const std::string& path) {
            return screen->GetTransform()->Find(path)->GetGameObject();
        };
        offer->m_canvas = canvas;
        offer->m_offerPriceCost = find("OfferBar/OfferPrice")->GetComponent<UIItemCost>();
        offer->m_nextOfferButton = next;
        offer->m_accpetOfferButton = find("OfferBar/AcceptOfferButton")->GetComponent<ui::Button>();
        offer->m_soldHolder = sold;
        offer->m_nextOfferText = find("OfferBar/NextOfferButton/NextOfferText")->GetComponent<ui::Label>();
        offer->m_soldPriceText = find("Sold/SoldPrice")->GetComponent<ui::Label>();
        offer->m_badDealObj = find("OfferBar/BadDeal");
        offer->m_goodDealObj = find("OfferBar/GoodDeal");
        offer->m_bestDealObj = find("OfferBar/BestDeal");
        offer->m_bestOfferButtonBehavior = wiggle;
        offer->m_uiCoinTemplate = coin->GetComponent<UIFlyCoin>();
        offer->m_coinWorldMarker = counter->GetTransform();
        offer->m_soldCoinMarker = stamp->GetTransform();
        return offer;
    }

    // Takes a path below the offer's own object, such as "Sold/SelectSpecialLevelsButton", and
    // presses that button directly, with no pointer position or raycast involved.
    static void Click(Potwise::UIOffer* offer, const std::string& path) {
        offer->GetTransform()->Find(path)->GetGameObject()->GetComponent<ui::Button>()->Press();
    }

    GameObject* m_root = nullptr;
};

// A world on the portrait screen with a real store.
class ScreenTest : public testsupport::GameTest, public ScreenBuilders {
  protected:
    // The base fixture goes first, so the screen size set afterwards is the one the test runs
    // with.
    void SetUp() override {
        testsupport::GameTest::SetUp();
        PrepareScreens();
    }
};

}  // namespace screentest
