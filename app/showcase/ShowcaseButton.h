#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Label.h"

namespace app {

// Counts the clicks of the button it sits on and shows them in the caption; the button bounces
// briefly on every click so a tap is plain to see.
class ShowcaseButton : public engine::Component {
  public:
    int m_clicks = 0;
    engine::Ref<engine::ui::Label> m_caption;

    void Start() override;
    void Update() override;

  private:
    float m_bounce = 0.0f;
};

}  // namespace app
