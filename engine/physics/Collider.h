#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/NotCopied.h"

class btCollisionShape;

namespace engine {

struct ColliderBody;

// What a collider kind hands the physics world: the shape, and whatever the shape points into.
struct ColliderShape {
    std::shared_ptr<btCollisionShape> shape;
    std::shared_ptr<void> data;
};

// Base of the colliders. A collider takes part in queries and in the simulation while it is enabled
// and its object is active; its pose and scale follow the object's transform, its layer is the object's
// layer. A rigid body on the same object makes it move under the simulation.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider& other);

    // World-space box around the collider where it stands now (an empty box at the object's position
    // while it is not in the physics world).
    Bounds GetBounds() const;
    // Whether the collider takes part in queries and the simulation now.
    bool InWorld() const;
    // The layer bit that query masks test.
    uint32_t LayerBit() const;

    // Kind-specific parts, for the physics world.
    virtual ColliderShape BuildShape() const = 0;
    // Offset of the shape from the object's origin, in the object's local (scaled) space.
    virtual Vec3 Center() const { return Vec3(0.0f); }
    // Scales a built shape to the object's world scale.
    virtual void ApplyScale(btCollisionShape& shape, const Vec3& lossyScale) const;
    // A shape that rigid bodies may use (exact triangle meshes cannot move).
    virtual bool CanMove() const { return true; }
    // Texture coordinate of a point on a triangle of the shape (exact triangle meshes only).
    virtual bool TextureCoordAt(int triangle, const Vec3& localPoint, Vec2& uv) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // The shape parameters changed: it is rebuilt before the next query or step.
    void MarkShapeDirty();

  private:
    friend class PhysicsWorld;
    NotCopied<ColliderBody> m_body;
};

}  // namespace engine
