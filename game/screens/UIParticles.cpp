/*
 * Builds canvas quads from live particles. Each time the mesh is populated, the image looks up the
 * particle system on its own object and adds one quad per particle, keeping nothing between
 * builds; with no system there it adds nothing.
 */
#include "game/screens/UIParticles.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/object/GameObject.h"
#include "engine/render/Texture.h"

void UIParticleSystem::Fields(engine::FieldList<UIParticleSystem>& f) {
    f.Base<engine::ParticleSystem>();
}

void UIParticleImage::Fields(engine::FieldList<UIParticleImage>& f) {
    f.Base<engine::ui::Graphic>().Add("m_texture", &UIParticleImage::m_texture);
}

void UIParticleImage::PopulateMesh(engine::ui::UIMesh& mesh) {
    const auto* system = GetGameObject()->GetComponent<UIParticleSystem>();
    if (!system)
        return;
    const engine::Vec4 tint = DrawColor();
    for (const engine::ParticleSystem::Particle& p : system->Particles()) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Half the edge, as the quad reaches both ways from its centre: size 10 with a scale
        // running from 1 to 0 gives 2.5 at half life, a square of 5.
        const float half =
            0.5f * p.size * glm::mix(system->m_sizeOverLifetime.x, system->m_sizeOverLifetime.y, t);
        const engine::Vec4 color =
            tint * p.color * glm::mix(system->m_colorOverLifetimeStart, system->m_colorOverLifetimeEnd, t);
        const engine::Vec2 at(p.position.x, p.position.y);
        mesh.AddQuad(m_texture, at - engine::Vec2(half), at + engine::Vec2(half), engine::Vec2(0.0f),
                     engine::Vec2(1.0f), color);
    }
}
