#include "game/level/StageShortcut.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelManager.h"
#include "game/level/StateMarker.h"
#include "game/pottery/ObjectFinal.h"
#include "game/pottery/ObjectPart.h"
#include "game/pottery/PotteryObject.h"
#include "game/screens/UIHud.h"
#include "game/screens/UIProgress.h"
#include "game/stages/FiringController.h"

namespace Potwise {

namespace {

// Every shard stands in the assembled pot; the loose copy is empty.
void Assemble(LevelManager& m) {
    for (const auto& part : m.m_object->m_parts)
        part->ShowImmediate();
    for (const auto& part : m.m_objParts->m_parts)
        part->Hide();
    // Group ids count from zero, so the highest plus one is the first unused: ids 0, 0, 1, 2 give
    // 3. Without parts it stays 0.
    int groups = 0;
    for (const auto& part : m.m_objParts->m_parts)
        groups = std::max(groups, part->m_groupID + 1);
    m.m_currGroup = groups;  // past the last group
    m.OnGameStart();
}

void SnapToStage(LevelManager& m, LevelManager::STATE state) {
    // The state's numeric value is the index, so m_markers must be in the order of the STATE enum.
    const auto& marker = m.m_markers[static_cast<size_t>(state)];
    m.m_cameraView->SetDesiredView(marker->GetView(nullptr), true, -1.0f);
}

}  // namespace

bool OpenAtStage(LevelManager& m, const std::string& stage) {
    if (stage == "FIX")
        return true;
    if (stage != "FIRE" && stage != "SPRAY" && stage != "SELL") {
        engine::Log::Error("OpenAtStage: no stage named '" + stage + "'");
        return false;
    }
    Assemble(m);
    m.NextState();  // FIX -> FIRE
    if (stage == "FIRE") {
        SnapToStage(m, LevelManager::STATE::FIRE);
        return true;
    }
    // Fired to the full: the clay finished pot in the fired colour, and the firing's progress bar
    // gone as when the firing is finished.
    m.m_object->ShowFiringObject();
    ObjectFinal* finalObject = m.m_object->m_finalObject.Get();
    finalObject->m_firingFactor = 1.0f;
    finalObject->GetMeshRenderer()->GetMaterial()->SetColor(m.m_firingController->m_firingColor);
    if (UIProgress* progress = m.m_hudUI->m_progress.Get(); progress && progress->m_movHelper)
        progress->m_movHelper->SetOut();
    if (stage == "SELL") {
        // Won from the spray's view, as a skipped spray stage is: the pot stands at the spray's
        // anchor, then the win plays out and the buyers bid.
        m.SkipAllState();
        SnapToStage(m, LevelManager::STATE::SPRAY);
        m.Win();
        return true;
    }
    m.NextState();  // FIRE -> SPRAY
    SnapToStage(m, LevelManager::STATE::SPRAY);
    return true;
}

}  // namespace Potwise
