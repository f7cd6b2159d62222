#pragma once

#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Routine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Transform;
}

namespace Potwise {

class PotteryObject;

// One shard of a pot, in either copy. A loose shard is picked, follows the pointer while dragged
// (hovering over its place in the assembled pot) and glides back to its place when it does not fit;
// an assembled shard stays hidden until placed, then shows with a brief brightening.
class ObjectPart : public engine::Component {
  public:
    // A local pose.
    struct Data {
        engine::Vec3 Pos{0.0f};
        engine::Vec3 Rot{0.0f};
        engine::Vec3 Scale{1.0f};
        void GetData(const engine::Transform& tm);
    };

    engine::Ref<engine::MeshRenderer> m_meshRenderer;
    int m_groupID = -1;
    int m_index = 0;
    // Shards of the same copy this one rests on: all must be shown before it can be placed.
    std::vector<engine::Ref<ObjectPart>> m_conntectedParts;
    engine::Vec3 m_vel{0.0f};
    engine::Vec3 m_rotVel{0.0f};
    Data m_data;
    engine::Vec3 m_startPos{0.0f};
    float m_startScale = 1.0f;
    engine::Ref<PotteryObject> m_owned;
    float m_weight = 0.0f;
    engine::Vec4 m_mainColor{1.0f};
    // While dragged: the same shard in the assembled pot.
    engine::Ref<ObjectPart> m_connectedPart;
    bool m_isDragging = false;
    bool m_isSelecting = false;
    engine::Ref<engine::MeshCollider> m_collider;

    static void Fields(engine::FieldList<ObjectPart>& f) {
        f.Add("m_meshRenderer", &ObjectPart::m_meshRenderer)
            .Add("m_groupID", &ObjectPart::m_groupID)
            .Add("m_index", &ObjectPart::m_index)
            .Add("m_conntectedParts", &ObjectPart::m_conntectedParts)
            .Add("m_weight", &ObjectPart::m_weight);
    }

    void SetUp(PotteryObject* owned);
    void SetDrag(bool drag, ObjectPart* connectedPart);
    void SetSelecting(bool isSelecting);
    bool IsDragging() const { return m_isDragging && IsShowing(); }
    bool IsSelecting() const { return m_isSelecting && IsShowing(); }
    bool IsShowing() const;
    ObjectPart* GetConnectedPart() const { return m_connectedPart; }
    engine::MeshCollider* GetCollier() const { return m_collider; }

    void Hide();
    void ShowImmediate();
    void ResetValues();
    // Shows the shard at its place; p is the loose shard that was dropped there (or none).
    void Show(ObjectPart* p);
    // Whether this dragged shard is close enough, in height and angles, to its place orgPart.
    bool CanDrop(const ObjectPart& orgPart) const;
    // (0, h, 0): the shard's height above the lowest point of its rendered bounds.
    engine::Vec3 GetBottomOffset() const;
    // Gives tm the world scale globalScale.
    static void SetToGlobal(engine::Transform& tm, const engine::Vec3& globalScale);

    // Authoring steps (the level tools run them; the baker has already done them for its templates).
    void AddCollider();
    // m_meshRenderer = own renderer; m_weight from the mesh volume (x 100, two decimals).
    void Validate();

    void Update() override;

    // The renderer this shard draws with (the authored one, else its own).
    engine::MeshRenderer* Renderer() const;
    // Sets the colour of the renderer's own material.
    void SetColor(const engine::Vec4& c) const;

  private:
    void DragStep(float dt);
    void RestStep(float dt);
    engine::Routine OnShow();
};

}  // namespace Potwise
