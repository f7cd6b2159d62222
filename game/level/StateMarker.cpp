/*
 * Keeps the camera view of one stage, filled in through Fields, and switches off the optional
 * marker object on Awake.
 */
#include "game/level/StateMarker.h"

#include "engine/object/GameObject.h"

namespace Potwise {

void StateMarker::Awake() {
    if (m_marker)
        m_marker->SetActive(false);
}

// The transform is ignored, which is why SnapToStage can pass null.
const TransfromMovHelper::ViewPtr& StateMarker::GetView(const engine::Transform*) const {
    return m_view;
}

void StateMarker::Fields(engine::FieldList<StateMarker>& f) {
    f.Add("m_state", &StateMarker::m_state)
        .Add("m_marker", &StateMarker::m_marker)
        .Add("m_view", &StateMarker::m_view);
}

}  // namespace Potwise
