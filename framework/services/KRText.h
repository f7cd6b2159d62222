#pragma once

#include <string>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/ui/Label.h"

namespace KR {

// A one-shot flag for the editor's validation step of a component.
class KROnValidate : public engine::Component {
  public:
    bool m_validate = true;

    // Runs the validation step when the flag is set; true when it ran.
    bool OnValidate() { return OnValidateCheck(); }

    static void Fields(engine::FieldList<KROnValidate>& f) { f.Add("m_validate", &KROnValidate::m_validate); }

  protected:
    virtual bool OnValidateCheck();
};

// The label through which pages set and read what they show, whichever label kind sits on the object
// (the plain one first). Texts are shown as given; nothing is looked up here. Labels not yet looked up
// (the validation step has not run) are found on first use.
class KRText : public KROnValidate {
  public:
    engine::Ref<engine::ui::Label> m_text;
    engine::Ref<engine::ui::RichLabel> m_richText;

    std::string text() { return GetText(); }
    void text(const std::string& s) { SetText(s); }
    std::string GetText();
    void SetText(const std::string& s);
    void SetColor(const engine::Vec4& c);
    engine::Vec4 GetColor();

    static void Fields(engine::FieldList<KRText>& f);

  protected:
    bool OnValidateCheck() override;

  private:
    engine::ui::Label* Target();
};

// Swap the font of every plain label, or of every rich-text label, in the running application.
class KRChangeFont : public engine::Component {
  public:
    std::string m_newFont;
    void ChangeFont();
    static void Fields(engine::FieldList<KRChangeFont>& f) { f.Add("m_newFont", &KRChangeFont::m_newFont); }
};

class KRChangeRichFont : public engine::Component {
  public:
    std::string m_newAsset;
    void ChangeFont();
    static void Fields(engine::FieldList<KRChangeRichFont>& f) {
        f.Add("m_newAsset", &KRChangeRichFont::m_newAsset);
    }
};

}  // namespace KR
