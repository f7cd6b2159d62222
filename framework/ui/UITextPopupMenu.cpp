/*
 * Fills a shared pop-up page in one of two forms, plain text or the crown rule, and closes it
 * again on its button. Awake publishes the page through instance(), and SetUp resolves the parts
 * the two Show functions write to. Each of them tests its parts first, so a layout without one
 * still works. The follow-up page waits in m_nextPage until the button is clicked.
 */
#include "framework/ui/UITextPopupMenu.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "framework/motion/KRHelper.h"

namespace KR {
namespace {

engine::Ref<UITextPopupMenu>& Instance() {
    static engine::Ref<UITextPopupMenu> instance;
    return instance;
}

}  // namespace

void UITextPopupMenu::Fields(engine::FieldList<UITextPopupMenu>& f) {
    PageFields(f);
    f.Add("m_popupText", &UITextPopupMenu::m_popupText)
        .Add("m_buttonText", &UITextPopupMenu::m_buttonText)
        .Add("m_bar", &UITextPopupMenu::m_bar)
        .Add("m_nextPage", &UITextPopupMenu::m_nextPage)
        .Add("m_crownRule", &UITextPopupMenu::m_crownRule);
}

UITextPopupMenu* UITextPopupMenu::instance() {
    return Instance().Get();
}

void UITextPopupMenu::Awake() {
    // Set before the base class wakes, so code run from there can already find the page. A second
    // page that wakes replaces the first.
    Instance() = this;
    UIPage::Awake();
}

// Parts the layout leaves unset are found by their names.
void UITextPopupMenu::SetUp(bool editor) {
    UIPage::SetUp(editor);
    const engine::GameObject* self = GetGameObject();
    // With editor set, the lookup runs even for a part that is already assigned, and a failed one
    // leaves it null.
    if (!m_popupText || editor)
        m_popupText = KRHelper::FindChildRecursive<KRText>(self, "PopupText");
    if (!m_buttonText || editor) {
        // The label is searched for below the button, since a name as general as "Text" could
        // match elsewhere in the page.
        if (auto* button = KRHelper::FindChildRecursive<engine::ui::Button>(self, "GotItButton"))
            m_buttonText = KRHelper::FindChildRecursive<KRText>(button->GetGameObject(), "Text");
    }
    if (!m_bar || editor)
        m_bar = KRHelper::FindChildRecursive<engine::ui::Image>(self, "Bar");
    if (!m_crownRule || editor) {
        auto* rule = KRHelper::FindChildRecursive<engine::Transform>(self, "CrownRule");
        m_crownRule = rule ? rule->GetGameObject() : nullptr;
    }
}

void UITextPopupMenu::ShowText(const std::string& sText, const std::string& buttonText, UIPage* nextPage) {
    if (m_popupText)
        m_popupText->SetText(sText);
    if (m_buttonText)
        m_buttonText->SetText(buttonText);
    Enable(true);
    // Overwritten on each opening, so a null argument clears the follow-up page of an earlier one.
    m_nextPage = nextPage;
    if (m_crownRule)
        m_crownRule->SetActive(false);
}

// Blanks the text and shows the rule object instead; ShowText hides that object again, because
// both forms share one page.
void UITextPopupMenu::ShowCrownRule(UIPage* nextPage) {
    if (m_popupText)
        m_popupText->SetText("");
    if (m_buttonText)
        m_buttonText->SetText("GOT IT");
    Enable(true);
    if (m_crownRule)
        m_crownRule->SetActive(true);
    m_nextPage = nextPage;
}

void UITextPopupMenu::OnButtonClicked(engine::ui::Button* button) {
    UIPage::OnButtonClicked(button);
    // Other buttons get the base class handling only and leave the page open.
    if (!IsName(button, "GotItButton"))
        return;
    Enable(false);
    Show(false);
    if (m_nextPage)
        m_nextPage->Enable(true);
}

}  // namespace KR
