/*
 * Builds Bullet shapes from mesh geometry, either a convex hull or an exact triangle tree, and
 * interpolates texture coordinates on triangles that were hit. Hulls are built anew for each
 * request, while the tree is cached on the CollisionMesh and shared by the colliders using it. The
 * setters only mark the shape dirty; the physics world calls BuildShape later.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BulletMath.h"

namespace engine {
namespace {

// Everything an exact triangle shape points into.
struct TriangleData {
    std::vector<float> vertices;
    std::vector<int> indices;
    // The array points into the two vectors above and the tree below points to the array. Members
    // are destroyed in reverse order, so keep each one after what it refers to.
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

ColliderShape BuildHull(const CollisionMesh& mesh) {
    auto hull = std::make_shared<btConvexHullShape>();
    // Passing false puts off the bounding box update, so it runs once after the loop instead of
    // once per point.
    for (const Vec3& p : mesh.positions)
        hull->addPoint(ToBullet(p), false);
    hull->recalcLocalAabb();
    return ColliderShape{hull, nullptr};
}

std::shared_ptr<TriangleData> BuildTriangleTree(const CollisionMesh& mesh) {
    auto data = std::make_shared<TriangleData>();
    data->vertices.reserve(mesh.positions.size() * 3);
    for (const Vec3& p : mesh.positions)
        data->vertices.insert(data->vertices.end(), {p.x, p.y, p.z});
    data->indices.assign(mesh.indices.begin(), mesh.indices.end());
    btIndexedMesh part;
    part.m_numTriangles = mesh.TriangleCount();
    // Bullet keeps these raw pointers, so the vectors must be completely filled by now and must
    // not grow afterwards.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh.positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    data->array = std::make_unique<btTriangleIndexVertexArray>();
    data->array->addIndexedMesh(part, PHY_INTEGER);
    data->bvh = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
    return data;
}

// The tree is built once per geometry; each collider wraps it in a scaled shape of its own, so the
// scale, pose and body of one clone never reach another.
ColliderShape BuildTriangles(const CollisionMesh& mesh) {
    auto data = std::static_pointer_cast<TriangleData>(mesh.triangleTree.value);
    // A cached tree is reused only if its sizes fit the geometry: 4 positions need 12 floats.
    // Changed values with equal counts would go unnoticed, hence the geometry must stay constant.
    if (!data || data->vertices.size() != mesh.positions.size() * 3 ||
        data->indices.size() != mesh.indices.size()) {
        data = BuildTriangleTree(mesh);
        mesh.triangleTree.value = data;
    }
    auto scaled = std::make_shared<btScaledBvhTriangleMeshShape>(data->bvh.get(), btVector3(1, 1, 1));
    // The scaled shape holds only a raw pointer to the tree, so data travels with it to keep the
    // tree alive.
    return ColliderShape{scaled, data};
}

}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    m_mesh = std::move(mesh);
    MarkShapeDirty();
}

void MeshCollider::SetConvex(bool convex) {
    m_convex = convex;
    MarkShapeDirty();
}

ColliderShape MeshCollider::BuildShape() const {
    if (!m_mesh || !m_mesh->IsValid()) {
        Log::System(LogLevel::Error,
                    "MeshCollider on \"" + Name() + "\" has no usable mesh data; it is ignored");
        // An empty result leaves the collider without a body, and so out of queries and steps.
        return {};
    }
    return m_convex ? BuildHull(*m_mesh) : BuildTriangles(*m_mesh);
}

bool MeshCollider::TextureCoordAt(int triangle, const Vec3& p, Vec2& uv) const {
    if (m_convex || !m_mesh || !m_mesh->HasUVs() || triangle < 0 || triangle >= m_mesh->TriangleCount())
        return false;
    const uint32_t* tri = &m_mesh->indices[static_cast<size_t>(triangle) * 3];
    const Vec3 &a = m_mesh->positions[tri[0]], &b = m_mesh->positions[tri[1]], &c = m_mesh->positions[tri[2]];
    // Barycentric weights of p projected onto the triangle's plane.
    Vec3 e0 = b - a, e1 = c - a, ep = p - a;
    float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
    float d20 = glm::dot(ep, e0), d21 = glm::dot(ep, e1);
    // This is the squared length of the cross product of the two edges, so it nears zero when the
    // triangle has no area and the weights are undefined.
    float denom = d00 * d11 - d01 * d01;
    if (std::abs(denom) < 1e-20f)
        return false;
    // For a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.25,0.5,0), v is 0.25, w is 0.5 and u is
    // the remaining 0.25.
    float v = (d11 * d20 - d01 * d21) / denom;
    float w = (d00 * d21 - d01 * d20) / denom;
    float u = 1.0f - v - w;
    uv = m_mesh->uvs[tri[0]] * u + m_mesh->uvs[tri[1]] * v + m_mesh->uvs[tri[2]] * w;
    return true;
}

}  // namespace engine
