#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"

namespace engine {
template <class S>
class FieldList;
}  // namespace engine

namespace engine {

class Camera;
class Material;
class Texture;
class Texture2D;

enum class ParticleShape { Point, Sphere, Cone };
enum class ParticleSpace { World, Local };

// A burst of particles at a time into each cycle of the system.
struct ParticleBurst {
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<ParticleBurst>& f);

    float time = 0.0f;
    int count = 10;
};

// Textured, camera-facing particles. Each particle gets a lifetime, speed, size and colour drawn
// from the start ranges, falls with gravity, and scales its size and colour over its life from the
// start to the end multipliers. Play starts emission (with the child systems too, by default); Stop
// ends emission and lets the live particles finish; Clear removes the live ones; IsPlaying is true
// while emitting or while particles are alive. Each system draws its random numbers from its own
// seeded generator, so effects repeat exactly and leave the game's random stream alone.
class ParticleSystem : public Component {
  public:
    // The authored fields, for scene and prefab files.
    static void Fields(FieldList<ParticleSystem>& f);

    // Emission.
    float m_duration = 1.0f;
    bool m_looping = true;
    bool m_playOnAwake = true;
    float m_startDelay = 0.0f;
    float m_rateOverTime = 10.0f;
    std::vector<ParticleBurst> m_bursts;
    int m_maxParticles = 500;
    // Start values: uniform in [min, max].
    Vec2 m_startLifetime{1.0f, 1.0f};
    Vec2 m_startSpeed{1.0f, 1.0f};
    Vec2 m_startSize{0.1f, 0.1f};
    Vec4 m_startColor{1.0f};
    Vec4 m_startColorMax{1.0f};  // a colour between m_startColor and this, per particle
    // Multiples of a particle's gravity: 1 falls at the physics gravity (9.81 m/s²).
    float m_gravityModifier = 0.0f;
    // Over life: size multiplier and colour multiplier from birth to death.
    Vec2 m_sizeOverLifetime{1.0f, 1.0f};
    Vec4 m_colorOverLifetimeStart{1.0f};
    Vec4 m_colorOverLifetimeEnd{1.0f};
    // Where particles are born and which way they go.
    ParticleShape m_shape = ParticleShape::Cone;
    float m_shapeRadius = 0.1f;
    float m_coneAngle = 25.0f;
    ParticleSpace m_simulationSpace = ParticleSpace::World;
    // The look: a texture on the particle material (alpha blended by default, a soft dot without
    // a texture).
    std::shared_ptr<Material> m_material;
    // 0: a seed of its own from the run's seed when it first emits; otherwise this fixed seed.
    uint32_t m_randomSeed = 0;

    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        Vec4 color{1.0f};
    };

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return m_emitting || !m_particles.empty(); }
    bool IsEmitting() const { return m_emitting; }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    // Emits at once, playing or not.
    void Emit(int count);
    // Advances the system by dt seconds (the per-frame step calls it with the frame time).
    void Simulate(float dt);

    // The material to draw with (a default particle material when none is set); a material without
    // a main texture draws the default soft dot.
    static const std::shared_ptr<Texture2D>& DefaultTexture();
    Material& DrawMaterial();
    void SetTexture(std::shared_ptr<Texture> texture);
    // World position of a particle (local-space systems follow their object).
    Vec3 WorldPosition(const Particle& p) const;

    static std::vector<ParticleSystem*> ActiveSystems();

  private:
    void ForEachInTree(bool withChildren, void (ParticleSystem::*action)());
    void PlaySelf();
    void StopSelf();
    void ClearSelf() { m_particles.clear(); }
    void Spawn();
    float Range(const Vec2& range);

    std::vector<Particle> m_particles;
    bool m_emitting = false;
    float m_time = 0.0f;  // into the current cycle (after the start delay)
    float m_delayLeft = 0.0f;
    float m_emitDebt = 0.0f;
    size_t m_nextBurst = 0;
    std::minstd_rand m_random{1};
    bool m_seeded = false;
    bool m_controlled = false;  // played or stopped by code before the first frame
};

}  // namespace engine
