/*
 * Writes a number into a label and recolours a bar. SetNumber also puts back the plain colour, so
 * SetCurrent or SetFinish has to come after it for their colour to stay. A marker without a label
 * or bar skips that part.
 */
#include "game/screens/UIProgressNumber.h"

#include <string>

namespace Potwise {

void UIProgressNumber::Fields(engine::FieldList<UIProgressNumber>& f) {
    f.Add("m_statusBar", &UIProgressNumber::m_statusBar)
        .Add("m_numberText", &UIProgressNumber::m_numberText)
        .Add("m_color", &UIProgressNumber::m_color)
        .Add("m_currentBarColor", &UIProgressNumber::m_currentBarColor)
        .Add("m_finishColor", &UIProgressNumber::m_finishColor);
}

void UIProgressNumber::SetNumber(int number) {
    if (m_numberText)
        m_numberText->SetText(std::to_string(number));
    SetBarColor(m_color);
}

void UIProgressNumber::SetCurrent() {
    SetBarColor(m_currentBarColor);
}

void UIProgressNumber::SetFinish() {
    SetBarColor(m_finishColor);
}

void UIProgressNumber::SetBarColor(const engine::Vec4& color) {
    if (m_statusBar)
        m_statusBar->SetColor(color);
}

}  // namespace Potwise
