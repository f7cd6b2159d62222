/*
 * Routes text and color calls to a label on the component's own game object, and swaps fonts on
 * labels found across the application. The KRText accessors go through Target, which runs the
 * label lookup while m_validate is set and afterwards relies on the stored references.
 */
#include "framework/services/KRText.h"

#include "engine/object/GameObject.h"

namespace KR {

using engine::ui::Label;
using engine::ui::RichLabel;

bool KROnValidate::OnValidateCheck() {
    if (!m_validate)
        return false;
    m_validate = false;
    return true;
}

void KRText::Fields(engine::FieldList<KRText>& f) {
    f.Add<bool>("m_validate", &KRText::m_validate)
        .Add("m_text", &KRText::m_text)
        .Add("m_richText", &KRText::m_richText);
}

bool KRText::OnValidateCheck() {
    if (!m_validate)
        return false;
    // Cleared before the search, so a lookup that finds no label isn't repeated until the flag is
    // set again.
    m_validate = false;
    m_text = nullptr;
    for (Label* l : GetGameObject()->GetComponents<Label>()) {
        // A RichLabel is itself a Label, so rich ones must be passed over to keep m_text for a
        // plain one.
        if (!l->IsRichText()) {
            m_text = l;
            break;
        }
    }
    m_richText = GetGameObject()->GetComponent<RichLabel>();
    return true;
}

// Null when neither label exists: setters then do nothing and getters return fallbacks.
Label* KRText::Target() {
    if (m_validate)
        OnValidateCheck();
    if (m_text)
        return m_text.Get();
    return m_richText.Get();
}

std::string KRText::GetText() {
    Label* label = Target();
    return label ? label->Text() : std::string();
}

void KRText::SetText(const std::string& s) {
    if (Label* label = Target())
        label->SetText(s);
}

void KRText::SetColor(const engine::Vec4& c) {
    if (Label* label = Target())
        label->SetColor(c);
}

engine::Vec4 KRText::GetColor() {
    Label* label = Target();
    return label ? label->Color() : engine::Vec4(1.0f);
}

void KRChangeFont::ChangeFont() {
    for (Label* l : engine::GameObject::FindObjectsOfType<Label>(true)) {
        if (!l->IsRichText())
            l->SetFontName(m_newFont);
    }
}

void KRChangeRichFont::ChangeFont() {
    for (RichLabel* l : engine::GameObject::FindObjectsOfType<RichLabel>(true))
        l->SetFontName(m_newAsset);
}

}  // namespace KR
