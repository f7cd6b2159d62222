#pragma once

#include <string>

#include "app/showcase/LevelStage.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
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
    float m_autoplayTimer = 0.0f;

    void Start() override;
    // With the "autoplay" setting on, the viewer walks through the views by itself and then goes on
    // to the next level (the headless play run shows the content this way).
    void Update() override;
    void Show(LevelView view);
    void UpdateCaption();
};

void RegisterLevelViewer();

}  // namespace app
