#pragma once

#include <memory>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace Potwise {

// The whole, finished pot as one mesh: shown in the FIRE and SPRAY stages and for the reveal. It
// carries the firing progress and the pot's materials: the finished look authored on its renderer,
// and its own copy of the spray material.
class ObjectFinal : public engine::Component {
  public:
    std::shared_ptr<engine::Material> m_sprayMat;
    std::shared_ptr<engine::Material> m_finalMat;
    engine::Ref<engine::MeshRenderer> m_meshRenderer;
    // 0 raw, 1 fully fired, 2.25 over-fired.
    float m_firingFactor = 0.0f;

    static void Fields(engine::FieldList<ObjectFinal>&) {}

    // Once, when the level is set up: remembers the finished look and gives the renderer the spray
    // material, whose "_UnderTex" is the finished texture.
    void SetUp();
    engine::MeshRenderer* GetMeshRenderer();
    // The spray material, carrying over the colour the pot was fired to.
    void EnableSpray();
    // The finished look.
    void EnableFinal();
    std::shared_ptr<engine::Texture> GetTex() const;

    // Advances the firing by one frame: the pot's colour moves from the spray material's colour
    // toward desiredCol as the firing factor rises.
    void OnFiring(const engine::Vec4& desiredCol, float speedFactor);
    bool IsFiringFinished() const { return m_firingFactor >= 1.0f; }
    float GetPerfectage() const;
    bool ShouldDeath() const { return m_firingFactor >= 2.25f; }
    float GetVibrateFactor() const;

    // Authoring step: an exact (non-convex) mesh collider, which reports texture coordinates.
    void AddCollider();
};

}  // namespace Potwise
