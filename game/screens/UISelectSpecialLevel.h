#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/ui/Canvas.h"
#include "game/screens/UILevelButton.h"

// The special-level selection screen: one button per special level, refreshed from the stored state
// whenever the screen is shown.
class UISelectSpecialLevel : public engine::Component {
  public:
    engine::Ref<engine::ui::Canvas> m_canvas;
    float m_timer = 0.0f;
    std::vector<engine::Ref<UILevelButton>> m_levelButtons;

    static void Fields(engine::FieldList<UISelectSpecialLevel>& f);

    void UpdateInfos();
    void OnButtonClicked(const std::string& buttonName);
    void OnLevelButtonClicked(UILevelButton* lb);

    void Awake() override;
    void OnEnable() override;
};
