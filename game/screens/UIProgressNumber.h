#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Potwise {

// A small numbered status marker: a number over a bar whose colour marks it as plain, current or done.
class UIProgressNumber : public engine::Component {
  public:
    engine::Ref<engine::ui::Image> m_statusBar;
    engine::Ref<engine::ui::Label> m_numberText;
    engine::Vec4 m_color{1.0f};
    engine::Vec4 m_currentBarColor{1.0f};
    engine::Vec4 m_finishColor{1.0f};

    static void Fields(engine::FieldList<UIProgressNumber>& f);

    void SetNumber(int number);
    void SetCurrent();
    void SetFinish();

  private:
    void SetBarColor(const engine::Vec4& color);
};

}  // namespace Potwise
