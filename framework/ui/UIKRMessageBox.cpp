/*
 * Asks one question at a time and hands the answer to the page that asked. ShowMessage stores the
 * texts, button kinds, receiver and tag in fields, and UpdateBox then builds the visible box from
 * those fields. A click is matched by button name to one of the stored kinds, reported to the
 * receiver with the tag, and the box closes. MB::INVALID marks a button that is not wanted.
 * PlaceButtons works from the positions recorded in Awake, so those must be taken before it first
 * runs.
 */
#include "framework/ui/UIKRMessageBox.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "framework/motion/KRHelper.h"
#include "framework/services/theLocalizer.h"

namespace KR {
namespace {

engine::Ref<UIKRMessageBox>& Instance() {
    static engine::Ref<UIKRMessageBox> instance;
    return instance;
}

// A layout may lack any of the buttons, so a null reference is accepted and ignored.
void SetShown(engine::ui::RectTransform* rect, bool shown) {
    if (rect)
        rect->GetGameObject()->SetActive(shown);
}

bool IsShown(const engine::ui::RectTransform* rect) {
    return rect && rect->GetGameObject()->ActiveSelf();
}

}  // namespace

// Caption uses the kind's value as the index, so the order of these keys must follow the MB
// values, and a new kind needs its key at the matching place.
const std::array<const char*, 10> UIKRMessageBox::l_szMBText = {
    "MB_YES",      "MB_NO",    "MB_OK",    "MB_CANCEL", "MB_QUIT",
    "MB_CONTINUE", "MB_RETRY", "MB_LATER", "MB_RATE",   "MB_WATCH"};

void UIKRMessageBox::Fields(engine::FieldList<UIKRMessageBox>& f) {
    // The base page's fields are registered first. The receiver, its tag and the recorded
    // positions are not listed: ShowMessage and Awake set them.
    PageFields(f);
    f.Add("m_primaryButton", &UIKRMessageBox::m_primaryButton)
        .Add("m_secondaryButton", &UIKRMessageBox::m_secondaryButton)
        .Add("m_tertiaryButton", &UIKRMessageBox::m_tertiaryButton)
        .Add("m_titleText", &UIKRMessageBox::m_titleText)
        .Add("m_messageText", &UIKRMessageBox::m_messageText)
        .Add("m_secondaryText", &UIKRMessageBox::m_secondaryText)
        .Add("m_tertiaryText", &UIKRMessageBox::m_tertiaryText)
        .Add("m_primary", &UIKRMessageBox::m_primary)
        .Add("m_secondary", &UIKRMessageBox::m_secondary)
        .Add("m_terriary", &UIKRMessageBox::m_terriary)
        .Add("m_sHeader", &UIKRMessageBox::m_sHeader)
        .Add("m_sMessage", &UIKRMessageBox::m_sMessage);
}

UIKRMessageBox* UIKRMessageBox::instance() {
    return Instance().Get();
}

void UIKRMessageBox::Awake() {
    Instance() = this;
    // The buttons must be resolved before their positions are read below, since the layout may
    // leave them unset.
    SetUp(false);
    if (m_secondaryButton)
        m_vSecondaryOrgPos = m_secondaryButton->GetTransform()->LocalPosition();
    if (m_tertiaryButton)
        m_vTertiaryOrgPos = m_tertiaryButton->GetTransform()->LocalPosition();
    UIPage::Awake();
}

// Parts the layout leaves unset are found by their names.
void UIKRMessageBox::SetUp(bool editor) {
    UIPage::SetUp(editor);
    const engine::GameObject* self = GetGameObject();
    // With editor true, the search runs even for parts already set and replaces them. Otherwise it
    // fills only the gaps.
    auto rect = [&](engine::Ref<engine::ui::RectTransform>& out, const char* name) {
        if (!out || editor)
            out = KRHelper::FindChildRecursive<engine::ui::RectTransform>(self, name);
    };
    auto text = [&](engine::Ref<KRText>& out, const engine::GameObject* under, const char* name) {
        if ((!out || editor) && under)
            out = KRHelper::FindChildRecursive<KRText>(under, name);
    };
    rect(m_primaryButton, "PrimaryButton");
    rect(m_secondaryButton, "SecondaryButton");
    rect(m_tertiaryButton, "TertiaryButton");
    text(m_titleText, self, "TitleText");
    text(m_messageText, self, "MessageText");
    // Both captions are objects called "Text", so each is searched only under its own button. The
    // buttons therefore have to be resolved first.
    text(m_secondaryText, m_secondaryButton ? m_secondaryButton->GetGameObject() : nullptr, "Text");
    text(m_tertiaryText, m_tertiaryButton ? m_tertiaryButton->GetGameObject() : nullptr, "Text");
}

std::string UIKRMessageBox::Caption(MB kind) {
    const int i = static_cast<int>(kind);
    // A value outside the table, such as -1 or 10, gives an empty caption instead of a read out of
    // bounds, and so does a missing localizer.
    if (i < 0 || i >= static_cast<int>(l_szMBText.size()) || !theLocalizer::I())
        return std::string();
    return theLocalizer::I()->GetText(l_szMBText[i]);
}

void UIKRMessageBox::ShowMessage(const std::string& sHeader, const std::string& sMessage, MB primary,
                                 MB secondary, MB tertirary, UIPage* receiver, const std::string& sID) {
    // 1.
    Enable(true);
    // UpdateBox reads only these fields, so they are all stored before it is called. A new call
    // overwrites the previous question along with its receiver.
    m_sHeader = sHeader;
    m_sMessage = sMessage;
    m_primary = primary;
    m_secondary = secondary;
    m_terriary = tertirary;
    m_receiver = receiver;
    m_sReceiverID = sID;
    UpdateBox();
    UpdateSortingOrder();
}

void UIKRMessageBox::UpdateBox() {
    // 2.
    SetTitleText(m_sHeader);
    SetMessageText(m_sMessage);
    // Captions are set for the second and third buttons only. The first button keeps whatever the
    // layout gives it.
    if (m_secondary != MB::INVALID)
        SetSecondaryText(Caption(m_secondary));
    if (m_terriary != MB::INVALID)
        SetTertiaryTextTMP(Caption(m_terriary));
    // All three are switched off before the wanted ones go on, so a button that was already active
    // is activated anew.
    SetShown(m_primaryButton, false);
    SetShown(m_secondaryButton, false);
    SetShown(m_tertiaryButton, false);
    SetShown(m_primaryButton, m_primary != MB::INVALID);
    SetShown(m_secondaryButton, m_secondary != MB::INVALID);
    SetShown(m_tertiaryButton, m_terriary != MB::INVALID);
    PlaceButtons();
    engine::Log::Info(MBName(m_primary));
    engine::Log::Info(MBName(m_secondary));
    engine::Log::Info(MBName(m_terriary));
}

void UIKRMessageBox::PlaceButtons() {
    // Both buttons go back to their recorded places first, which undoes the centring left by an
    // earlier question.
    if (m_secondaryButton)
        m_secondaryButton->GetTransform()->SetLocalPosition(m_vSecondaryOrgPos);
    if (m_tertiaryButton)
        m_tertiaryButton->GetTransform()->SetLocalPosition(m_vTertiaryOrgPos);
    const bool second = m_secondary != MB::INVALID, third = m_terriary != MB::INVALID;
    // Equal flags mean both buttons or neither, and the recorded places then stand.
    if (second == third)
        return;
    engine::ui::RectTransform* lone = second ? m_secondaryButton.Get() : m_tertiaryButton.Get();
    // The midpoint comes from the recorded places, not the current ones, so repeated calls do not
    // drift. With x at 100 and 300, the lone button sits at 200.
    if (lone)
        lone->GetTransform()->SetLocalPosition((m_vSecondaryOrgPos + m_vTertiaryOrgPos) * 0.5f);
}

void UIKRMessageBox::Update() {
    UIPage::Update();
    // Placing again on each Update overrides positions that something else has written in between.
    PlaceButtons();
}

void UIKRMessageBox::OnButtonClicked(engine::ui::Button* button) {
    // 3.
    UIPage::OnButtonClicked(button);
    MB answer = MB::INVALID;
    // A separate flag is needed because INVALID is also a possible stored kind. Only a click on an
    // unlisted button clears it, and the box then stays open.
    bool answered = true;
    if (IsName(button, "PrimaryButton"))
        answer = m_primary;
    else if (IsName(button, "DarkPanel") && IsShown(m_primaryButton))
        answer = m_primary;
    else if (IsName(button, "SecondaryButton"))
        answer = m_secondary;
    else if (IsName(button, "TertiaryButton"))
        answer = m_terriary;
    else
        answered = false;
    if (!answered)
        return;
    // Without a receiver the answer is dropped and the box just closes.
    if (m_receiver)
        m_receiver->OnMessageReceiver(answer, m_sReceiverID);
    Enable(false);
}

void UIKRMessageBox::SetTitleText(const std::string& s) {
    if (m_titleText)
        m_titleText->SetText(s);
}
void UIKRMessageBox::SetMessageText(const std::string& s) {
    if (m_messageText)
        m_messageText->SetText(s);
}
void UIKRMessageBox::SetSecondaryText(const std::string& s) {
    if (m_secondaryText)
        m_secondaryText->SetText(s);
}
void UIKRMessageBox::SetTertiaryTextTMP(const std::string& s) {
    if (m_tertiaryText)
        m_tertiaryText->SetText(s);
}

}  // namespace KR
