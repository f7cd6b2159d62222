#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "game/level/LevelManager.h"
#include "game/level/TransfromMovHelper.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Potwise {

// Marks, for one stage of a level, where the pot stands (the anchor) and where the camera looks.
class StateMarker : public engine::Component {
  public:
    // Label only: the level flow indexes the markers by their place in its list.
    LevelManager::STATE m_state = LevelManager::STATE::INVALID;
    engine::Ref<engine::GameObject> m_marker;
    TransfromMovHelper::ViewPtr m_view = std::make_shared<TransfromMovHelper::View>();

    // The anchor stays hidden until its stage begins.
    void Awake() override;
    // The stage's view; the camera transform is not needed to pick it.
    const TransfromMovHelper::ViewPtr& GetView(const engine::Transform* cameraViewTM) const;

    static void Fields(engine::FieldList<StateMarker>& f);
};

}  // namespace Potwise
