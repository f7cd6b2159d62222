/*
 * Connects named child buttons to member functions that open framework pages. Start prepares the
 * localizer and makes sure a page handler exists before it binds anything. A click then runs the
 * listener made in Bind, which reports the click to UIHandler and calls the bound action; the
 * action opens its page and writes the status line. OpenAll chains the same actions in a
 * coroutine.
 */
#include "framework/ui/UIShowcase.h"

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "framework/motion/KRHelper.h"
#include "framework/services/theLocalizer.h"
#include "framework/ui/UIHandler.h"
#include "framework/ui/UIKRMessageBox.h"
#include "framework/ui/UIKRRatePopup.h"
#include "framework/ui/UITextPopupMenu.h"

namespace KR {

void UIShowcase::Start() {
    theLocalizer::Initialize();
    if (!UIHandler::I()) {
        if (auto prefab = engine::Resources::Load<engine::Prefab>(kTemplate))
            engine::GameObject::Instantiate(prefab->Root());
        else
            Status("no UI template");
    }
    Bind("MessageBoxButton", &UIShowcase::OpenMessageBox);
    Bind("ThreeButtonsButton", &UIShowcase::OpenThreeButtons);
    Bind("TextPopupButton", &UIShowcase::OpenTextPopup);
    Bind("RatePopupButton", &UIShowcase::OpenRatePopup);
    Bind("RateMenuButton", &UIShowcase::OpenRateMenu);
    Bind("AllPagesButton", &UIShowcase::OpenAllPages);
}

// Looks the button up by name below this object. A name that is not found is skipped silently, so
// a layout may leave buttons out.
void UIShowcase::Bind(const char* buttonName, void (UIShowcase::*action)()) {
    auto* button = KRHelper::FindChildRecursive<engine::ui::Button>(GetGameObject(), buttonName);
    if (!button)
        return;
    // The listener captures a Ref instead of the bare pointer and tests it on each click, so a
    // click that finds the Ref empty does nothing.
    engine::Ref<UIShowcase> self(this);
    button->OnClick().AddListener([self, action] {
        if (self) {
            UIHandler::ButtonClicked();
            (self.Get()->*action)();
        }
    });
}

void UIShowcase::Status(const std::string& text) {
    if (m_status)
        m_status->SetText(text);
}

void UIShowcase::OpenMessageBox() {
    if (auto* box = UIKRMessageBox::instance())
        box->ShowMessage("SELL THE POT?", "A buyer offers 120 coins\nfor your vase.", MB::OK, MB::INVALID,
                         MB::INVALID, nullptr, "sell");
    // Written even when there is no box instance, so the line tells which action ran, not that the
    // page is open.
    Status("message box");
}

void UIShowcase::OpenThreeButtons() {
    if (auto* box = UIKRMessageBox::instance())
        box->ShowMessage("THE POT CRACKED", "You held it in the kiln too long.\nTry again?", MB::OK,
                         MB::RETRY, MB::QUIT, nullptr, "cracked");
    Status("message box, three buttons");
}

void UIShowcase::OpenTextPopup() {
    if (auto* popup = UITextPopupMenu::instance())
        popup->ShowText("ADS NOT AVAILABLE!", "OK", nullptr);
    Status("text pop-up");
}

void UIShowcase::OpenRatePopup() {
    // A false result is a normal answer here: the status line then shows the current RateCount
    // instead of reporting the prompt.
    const bool shown = UIKRRatePopup::ShowRatePopup();
    Status(shown ? "rate prompt"
                 : "rate prompt: not yet (opening " + std::to_string(UIKRRatePopup::RateCount) + ")");
}

void UIShowcase::OpenRateMenu() {
    if (auto* handler = UIHandler::I())
        handler->GotoMenu<UIKRRateMenu>();
    Status("rate menu");
}

void UIShowcase::OpenAllPages() {
    StartCoroutine(OpenAll());
}

// The prompt pauses the game, so the other pages fade in first.
engine::Routine UIShowcase::OpenAll() {
    OpenRateMenu();
    OpenThreeButtons();
    OpenTextPopup();
    co_await engine::WaitForSeconds(0.6f);
    // The body is empty because the call in the condition is both the attempt and the test.
    // Refusals are retried at once, within the same frame, and the limit of 20 ends the loop if
    // the prompt keeps refusing.
    for (int i = 0; i < 20 && !UIKRRatePopup::ShowRatePopup(); ++i) {
    }
    Status("all pages");
}

}  // namespace KR
