#pragma once

#include <memory>

#include "engine/object/FieldList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Texture;
}

// Particles that live on a canvas. The scene's particle pass draws before every canvas, so a sparkle
// over the coin counter or a burst around the sold stamp would vanish under the panels; these are
// simulated like any particle system (in their object's own UI units: set the system to local space)
// and drawn by the canvas among its graphics, in hierarchy order.

// A particle system the 3D pass leaves alone; `UIParticleImage` on the same object draws it.
class UIParticleSystem : public engine::ParticleSystem {
  public:
    void OnEnable() override {}
    void OnDisable() override {}
    void OnDestroy() override {}

    static void Fields(engine::FieldList<UIParticleSystem>& f);
};

// Draws the particles of the `UIParticleSystem` beside it, each a square of m_texture at the
// particle's place, sized and tinted over its life as the system says, times this graphic's colour.
// It never takes touches.
class UIParticleImage : public engine::ui::Graphic {
  public:
    std::shared_ptr<engine::Texture> m_texture;

    UIParticleImage() { SetRaycastTarget(false); }
    void PopulateMesh(engine::ui::UIMesh& mesh) override;

    static void Fields(engine::FieldList<UIParticleImage>& f);
};
