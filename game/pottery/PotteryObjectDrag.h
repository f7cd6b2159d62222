#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

namespace Potwise {

// Marks the loose copy of a level's pot: the shards the player drags.
class PotteryObjectDrag : public engine::Component {
  public:
    static void Fields(engine::FieldList<PotteryObjectDrag>&) {}

    // Authoring step: removes every box collider on the copy's active objects, so that only the
    // shards' mesh colliders take part in picking and overlap tests.
    void SetUp();
};

}  // namespace Potwise
