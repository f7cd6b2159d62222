#pragma once

#include <string>

#include "app/showcase/LevelStage.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

namespace app {

// The level designers' look at a template: the pot assembled and slowly turning (swipe to turn it),
// the loose layout group by group, and the finished look, each one tap away.
class LevelViewer : public engine::Component {
  public:
    std::string m_template;
    engine::Ref<engine::GameObject> m_level;
    engine::Ref<engine::ui::Label> m_caption;
    LevelView m_view = LevelView::Assembled;
    int m_group = 0;

    void Start() override;
    void Show(LevelView view);
    void UpdateCaption();
};

void RegisterLevelViewer();

}  // namespace app
