/*
 * Fills the level template's two pot references from its hierarchy and lists them as named fields.
 * The search order alone decides the roles, so the assembled pot has to be found before the loose
 * one.
 */
#include "game/level/LevelEntity.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "game/pottery/PotteryObject.h"
#include "game/pottery/PotteryObjectDrag.h"

namespace Potwise {

void LevelEntity::GetObj() {
    std::vector<PotteryObject*> pots = GetGameObject()->GetComponentsInChildren<PotteryObject>(true);
    if (pots.size() < 2)
        return;
    m_object = pots[0];
    m_objParts = pots[1];
    engine::GameObject* loose = m_objParts->GetGameObject();
    // An existing marker is reused, so a second run adds no duplicate.
    PotteryObjectDrag* drag = loose->GetComponent<PotteryObjectDrag>();
    if (!drag)
        drag = loose->AddComponent<PotteryObjectDrag>();
    drag->SetUp();
}

void LevelEntity::Fields(engine::FieldList<LevelEntity>& f) {
    f.Add("m_isSpecialLevel", &LevelEntity::m_isSpecialLevel)
        .Add("m_object", &LevelEntity::m_object)
        .Add("m_objParts", &LevelEntity::m_objParts);
}

}  // namespace Potwise
