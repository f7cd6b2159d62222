#pragma once

#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/object/Component.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine {

class Material;
class Mesh;

// Holds the mesh a renderer draws (the asset, shared).
class MeshFilter : public Component {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<MeshFilter>& f);

    std::shared_ptr<Mesh> m_mesh;
    const std::shared_ptr<Mesh>& SharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
};

// Draws its object's MeshFilter mesh with a material. GetMaterial() gives this renderer's own
// instance, copied from the shared material on first access; SharedMaterial() is the asset itself.
class MeshRenderer : public Component {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<MeshRenderer>& f);

    // A clone draws with what the original draws, and makes its own instance when asked.
    MeshRenderer& operator=(const MeshRenderer& other);

    // This renderer's own material; made from the shared one on first access (none without one).
    const std::shared_ptr<Material>& GetMaterial();
    // Gives the renderer a material to draw as it is (it becomes the shared material); giving back
    // the renderer's own instance changes nothing.
    void SetMaterial(std::shared_ptr<Material> material);
    const std::shared_ptr<Material>& SharedMaterial() const { return m_sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The material that is drawn: the instance when there is one, else the shared one.
    Material* DrawnMaterial() const;

    // World bounds of the mesh as it stands now (empty at the object's position without a mesh).
    Bounds WorldBounds() const;
    Mesh* GetMesh() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static std::vector<MeshRenderer*> ActiveRenderers();

  private:
    std::shared_ptr<Material> m_sharedMaterial;
    std::shared_ptr<Material> m_instance;
};

}  // namespace engine
