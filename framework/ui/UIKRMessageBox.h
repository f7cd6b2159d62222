#pragma once

#include <array>
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/ui/RectTransform.h"
#include "framework/services/KRText.h"
#include "framework/ui/MB.h"
#include "framework/ui/UIPage.h"

namespace KR {

// A page with a title, a message and up to three buttons of the kinds in MB. The chosen kind goes back
// to the page that opened the box (OnMessageReceiver) with the caller's tag. A lone second or third
// button sits centred between their two authored places.
class UIKRMessageBox : public UIPage {
  public:
    // Caption keys of the kinds, indexed by the MB value.
    static const std::array<const char*, 10> l_szMBText;

    engine::Ref<engine::ui::RectTransform> m_primaryButton;
    engine::Ref<engine::ui::RectTransform> m_secondaryButton;
    engine::Ref<engine::ui::RectTransform> m_tertiaryButton;
    engine::Ref<KRText> m_titleText;
    engine::Ref<KRText> m_messageText;
    engine::Ref<KRText> m_secondaryText;
    engine::Ref<KRText> m_tertiaryText;
    engine::Ref<UIPage> m_receiver;
    std::string m_sReceiverID;
    MB m_primary = MB::OK;
    MB m_secondary = MB::INVALID;
    MB m_terriary = MB::INVALID;
    std::string m_sHeader;
    std::string m_sMessage;
    engine::Vec3 m_vSecondaryOrgPos{0.0f};
    engine::Vec3 m_vTertiaryOrgPos{0.0f};

    static UIKRMessageBox* instance();

    void ShowMessage(const std::string& sHeader, const std::string& sMessage, MB primary, MB secondary,
                     MB tertirary, UIPage* receiver, const std::string& sID);
    void UpdateBox();
    void SetTitleText(const std::string& s);
    void SetMessageText(const std::string& s);
    void SetSecondaryText(const std::string& s);
    void SetTertiaryTextTMP(const std::string& s);

    void Awake() override;
    void SetUp(bool editor) override;
    void Update() override;
    void OnButtonClicked(engine::ui::Button* button) override;

    static void Fields(engine::FieldList<UIKRMessageBox>& f);

  private:
    // The second and third buttons on their authored places, a lone one centred.
    void PlaceButtons();
    static std::string Caption(MB kind);
};

}  // namespace KR
