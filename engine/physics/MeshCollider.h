#pragma once

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace engine {

template <class S>
class FieldList;

// A collider made from mesh data: the convex hull of its vertices, or its exact triangles. Exact
// triangle meshes report the triangle and texture coordinate a ray hits, but cannot move under a rigid
// body. A collider without usable mesh data takes no part in anything (refused with a logged error).
class MeshCollider : public Collider {
  public:
    const std::shared_ptr<const CollisionMesh>& Mesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool Convex() const { return m_convex; }
    void SetConvex(bool convex);

    ColliderShape BuildShape() const override;
    bool CanMove() const override { return m_convex; }
    bool TextureCoordAt(int triangle, const Vec3& localPoint, Vec2& uv) const override;

    // m_convex; the shape comes from the MeshFilter beside it (list that first in scene files).
    static void Fields(FieldList<MeshCollider>& f);

  private:
    std::shared_ptr<const CollisionMesh> m_mesh;
    bool m_convex = false;
};

}  // namespace engine
