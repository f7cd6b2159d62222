/*
 * Chooses the material a mesh is drawn with and works out its box in the world. A private
 * instance, once made, takes precedence over the shared material until SetMaterial or an
 * assignment drops it. The mesh is looked up in the object's MeshFilter on every call, so a mesh
 * swapped there counts at once.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/object/EnabledSet.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
MeshRenderer& MeshRenderer::operator=(const MeshRenderer& other) {
    Component::operator=(other);
    // The other's instance becomes this one's shared material, so both draw the same object until
    // GetMaterial makes a copy here.
    m_sharedMaterial = other.m_instance ? other.m_instance : other.m_sharedMaterial;
    m_instance = nullptr;
    return *this;
}

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() {
    if (!m_instance && m_sharedMaterial) {
        m_instance = std::make_shared<Material>(*m_sharedMaterial);
        m_instance->SetName(m_sharedMaterial->Name() + " (Instance)");
    }
    return m_instance;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (material && material == m_instance)
        return;  // already drawn, already ours
    // Dropping the instance makes the next GetMaterial copy the new material; changes made to the
    // old instance do not carry over.
    m_instance = nullptr;
    m_sharedMaterial = std::move(material);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    SetMaterial(std::move(material));
}

Material* MeshRenderer::DrawnMaterial() const {
    return m_instance ? m_instance.get() : m_sharedMaterial.get();
}

Mesh* MeshRenderer::GetMesh() const {
    auto* filter = GetGameObject() ? GetGameObject()->GetComponent<MeshFilter>() : nullptr;
    return filter ? filter->m_mesh.get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Transform* t = GetTransform();
    Mesh* mesh = GetMesh();
    if (!mesh || mesh->VertexCount() == 0)
        return Bounds(t->Position(), Vec3(0.0f));
    // The eight corners of the local box, carried into the world.
    const Mat4 m = t->LocalToWorldMatrix();
    const Vec3 lo = mesh->LocalBounds().Min(), hi = mesh->LocalBounds().Max();
    Bounds world;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one axis: i = 5 (binary 101) takes hi.x, lo.y, hi.z. All eight are
        // needed because a rotation can make any corner the outermost.
        Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        Vec3 p = Vec3(m * Vec4(corner, 1.0f));
        if (i == 0) {
            world = Bounds(p, Vec3(0.0f));
        } else {
            world.Encapsulate(p);
        }
    }
    return world;
}

void MeshRenderer::OnEnable() {
    EnabledSet<MeshRenderer>::Join(this);
}
void MeshRenderer::OnDisable() {
    EnabledSet<MeshRenderer>::Leave(this);
}
void MeshRenderer::OnDestroy() {
    EnabledSet<MeshRenderer>::Leave(this);
}

std::vector<MeshRenderer*> MeshRenderer::ActiveRenderers() {
    std::vector<MeshRenderer*> out = EnabledSet<MeshRenderer>::Active();
    return out;
}

}  // namespace engine
