#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"

namespace Potwise {

class PotteryObject;

// The root of a level template: two copies of one broken pot, the assembled one that receives the
// shards and the loose one whose shards the player drags.
class LevelEntity : public engine::Component {
  public:
    // Designer flag of special templates; the special status comes from the id the level was loaded with.
    bool m_isSpecialLevel = false;
    engine::Ref<PotteryObject> m_object;
    engine::Ref<PotteryObject> m_objParts;

    // Authoring: the first two pots below the root become the assembled and the loose copy, and the
    // loose copy gets its drag marker (which strips its box colliders). Fewer than two: nothing.
    void GetObj();

    static void Fields(engine::FieldList<LevelEntity>& f);
};

}  // namespace Potwise
