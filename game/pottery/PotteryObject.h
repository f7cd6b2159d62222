#pragma once

#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Routine.h"
#include "game/pottery/ObjectFinal.h"
#include "game/pottery/ObjectPart.h"
#include "game/pottery/ObjectRoot.h"

namespace engine {
class Collider;
}

namespace Potwise {

// One copy of a level's pot: the base piece, the shards and the finished pot as one mesh. The
// assembled copy starts as the bare base piece and receives the shards; the loose copy (marked by
// PotteryObjectDrag) holds the shards the player drags. A shard is the same in both copies by its
// m_index. The pot decides which shards are offered (groups), which one the pointer picks, whether a
// dropped shard fits, how much of the pot is done and what it is worth, and how it looks through the
// stages: clay for firing, spray paint, the reveal, or bursting when over-fired.
class PotteryObject : public engine::Component {
  public:
    static constexpr float COINS_PER_PART = 8.5f;
    static constexpr float WEIGHT_COINS = 1.5f;

    // Paint texels that finish the spray stage.
    int m_pixelCount = 0;
    engine::Ref<ObjectFinal> m_finalObject;
    engine::Ref<ObjectRoot> m_rootObject;
    std::vector<engine::Ref<ObjectPart>> m_parts;
    float m_totalWeight = 0.0f;
    bool m_showingFinalObj = false;

    static void Fields(engine::FieldList<PotteryObject>& f) {
        f.Add("m_pixelCount", &PotteryObject::m_pixelCount);
    }

    // isObjectPart: this is the loose copy.
    void SetUp(bool isObjectPart);
    void HideAll();
    // Shows the shards of the group at their places and hides the others; false when none belongs
    // to the group.
    bool SetUpGroup(int groupID);
    bool IsGroupFinished(int groupID) const;
    // Picks the shard under the pointer with a sphere cast; pos is not used.
    bool OnMouse(const engine::Vec3& pos);
    bool ContainsPart(const ObjectPart* p) const;
    ObjectPart* GetPartByIndex(int index) const;
    ObjectPart* GetDraggingPart() const;
    ObjectPart* GetSelectingPart() const;
    void ResetSelectingParts();
    // Judges a released loose shard against this (assembled) pot; on success it is shown here.
    bool CheckResult(ObjectPart* part);
    bool CanDropPart(const ObjectPart& draggingPart) const;
    static bool IsOverlap(const engine::Collider* thisCollider, const engine::Collider* otherCollider);
    // Placed weight share, 0 to 1.
    float GetPercentage() const;

    void ShowFiringObject();
    void ShowSprayObject();
    void ShowFinalObject();
    engine::Vec3 GetOffsetFromCenter() const;
    // Over-fired: the pot bursts into its pieces, which fall.
    void Death();
    int GetCoins() const;

    // Level-editor preparation: every shard below gets group 0 and its hierarchy index.
    void Validate();

  private:
    engine::Routine OnShowFinalObj();
};

}  // namespace Potwise
