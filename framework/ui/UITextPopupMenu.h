#pragma once

#include <string>

#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "framework/services/KRText.h"
#include "framework/ui/UIPage.h"

namespace KR {

// A modal page with one text and one button ("GotItButton") that closes it at once and may open a
// follow-up page.
class UITextPopupMenu : public UIPage {
  public:
    engine::Ref<KRText> m_popupText;
    engine::Ref<KRText> m_buttonText;
    engine::Ref<engine::ui::Image> m_bar;
    engine::Ref<UIPage> m_nextPage;
    engine::Ref<engine::GameObject> m_crownRule;

    static UITextPopupMenu* instance();

    void ShowText(const std::string& sText, const std::string& buttonText, UIPage* nextPage);
    void ShowCrownRule(UIPage* nextPage);
    bool IsModalUI() const override { return true; }
    void OnButtonClicked(engine::ui::Button* button) override;

    void Awake() override;
    void SetUp(bool editor) override;

    static void Fields(engine::FieldList<UITextPopupMenu>& f);
};

}  // namespace KR
