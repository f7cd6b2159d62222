/*
 * Simulates particles on the CPU: Update passes the frame time to Simulate, which ages, moves and
 * removes the live particles and then, while the system is emitting, adds new ones through Emit
 * and Spawn. Play, Stop and Clear go through ForEachInTree to reach one system or a whole tree.
 * PlaySelf resets the cycle clock, delay, emission debt and burst index that Simulate advances.
 * Live particles keep moving after emission ends.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/object/EnabledSet.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;

}  // namespace

// Played on the first frame, so values set right after the component was added still count; an
// explicit Play or Stop before then wins.
void ParticleSystem::Start() {
    // Both PlaySelf and StopSelf set m_controlled, so even a Stop before the first frame keeps
    // this from starting the system.
    if (m_playOnAwake && !m_controlled)
        PlaySelf();
}

void ParticleSystem::OnEnable() {
    EnabledSet<ParticleSystem>::Join(this);
}
void ParticleSystem::OnDisable() {
    EnabledSet<ParticleSystem>::Leave(this);
}
void ParticleSystem::OnDestroy() {
    EnabledSet<ParticleSystem>::Leave(this);
}

std::vector<ParticleSystem*> ParticleSystem::ActiveSystems() {
    std::vector<ParticleSystem*> out = EnabledSet<ParticleSystem>::Active();
    return out;
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::ForEachInTree(bool withChildren, void (ParticleSystem::*action)()) {
    if (!withChildren || !GetGameObject()) {
        (this->*action)();
        return;
    }
    for (ParticleSystem* p : GetGameObject()->GetComponentsInChildren<ParticleSystem>(true))
        (p->*action)();
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, &ParticleSystem::PlaySelf);
}
void ParticleSystem::Stop(bool withChildren) {
    ForEachInTree(withChildren, &ParticleSystem::StopSelf);
}
void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, &ParticleSystem::ClearSelf);
}

void ParticleSystem::StopSelf() {
    m_controlled = true;
    m_emitting = false;
}

void ParticleSystem::PlaySelf() {
    m_controlled = true;
    if (m_emitting)
        return;  // playing again does not restart a running cycle
    // A fresh cycle begins here, but particles left from an earlier run stay alive; Clear removes
    // them.
    m_emitting = true;
    m_time = 0.0f;
    m_delayLeft = std::max(m_startDelay, 0.0f);
    m_emitDebt = 0.0f;
    m_nextBurst = 0;
}

// Blends from x to y with one random draw. The draw is used up even when both ends are equal, so
// narrowing a range does not shift the numbers that later values get.
float ParticleSystem::Range(const Vec2& range) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    return range.x + (range.y - range.x) * unit(m_random);
}

void ParticleSystem::Spawn() {
    // Checked before any random draw, so a spawn refused at the limit leaves the generator where
    // it was.
    if (static_cast<int>(m_particles.size()) >= m_maxParticles)
        return;
    // Seeding waits for the first spawn so that a seed set after construction still counts.
    // Changing m_randomSeed later has no effect, as m_seeded is not reset by Play or Clear.
    if (!m_seeded) {
        m_random.seed(m_randomSeed ? m_randomSeed : Random::DeriveSeed());
        m_seeded = true;
    }
    Particle p;
    // Direction and start offset in the object's frame, along +Z for a cone.
    Vec3 direction(0, 0, 1), offset(0.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    switch (m_shape) {
        case ParticleShape::Point:
            // The small push along Z keeps three draws of exactly 0.5 from giving a zero vector,
            // which cannot be normalized.
            direction =
                glm::normalize(Vec3(unit(m_random) - 0.5f, unit(m_random) - 0.5f, unit(m_random) - 0.5f) +
                               Vec3(0, 0, 1e-4f));
            break;
        case ParticleShape::Sphere: {
            // An even height z and an even angle spread directions evenly over the sphere; the max
            // below keeps rounding from taking the root of a negative number.
            float z = unit(m_random) * 2.0f - 1.0f, a = unit(m_random) * 2.0f * kPi;
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = Vec3(r * std::cos(a), r * std::sin(a), z);
            // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a
            // draw of 0.125 lands at half the radius.
            offset = direction * m_shapeRadius * std::cbrt(unit(m_random));
            break;
        }
        case ParticleShape::Cone: {
            float a = unit(m_random) * 2.0f * kPi;
            // The clamp stays short of 90 degrees, where the tangent has no bound. The square root
            // keeps directions from crowding the axis: at 25 degrees a draw of 0.25 gives 0.466 *
            // 0.5 = 0.233, a tilt of about 13 degrees.
            float spread =
                std::tan(glm::radians(std::clamp(m_coneAngle, 0.0f, 89.0f))) * std::sqrt(unit(m_random));
            Vec3 across(std::cos(a), std::sin(a), 0.0f);
            direction = glm::normalize(Vec3(0, 0, 1) + across * spread);
            // Uses the same sideways vector as the direction, so particles born off the axis lean
            // outward and the paths do not cross it.
            offset = across * m_shapeRadius * std::sqrt(unit(m_random));
            break;
        }
    }
    p.lifetime = std::max(Range(m_startLifetime), 1e-3f);
    p.size = Range(m_startSize);
    p.color = glm::mix(m_startColor, m_startColorMax, unit(m_random));
    const float speed = Range(m_startSpeed);
    // World particles are placed once at birth and do not follow the object afterwards. Local ones
    // stay in its frame, and WorldPosition converts them with the transform of the moment.
    if (m_simulationSpace == ParticleSpace::World) {
        const Transform* t = GetTransform();
        p.position = t->TransformPoint(offset);
        p.velocity = t->TransformDirection(direction) * speed;
    } else {
        p.position = offset;
        p.velocity = direction * speed;
    }
    m_particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

// Existing particles move before new ones are added, so a new particle keeps age 0 and its birth
// position until the next call.
void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f)
        return;
    // Age and move the live ones.
    Vec3 gravity(0.0f, -kGravity * m_gravityModifier, 0.0f);
    // Particles are stored in the object's frame here, so world-down is converted on each call and
    // stays down while the object turns.
    if (m_simulationSpace == ParticleSpace::Local)
        gravity = GetTransform()->InverseTransformDirection(gravity);
    for (Particle& p : m_particles) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest with modifier 1 and dt 0.1, speed becomes -0.981 and the particle drops 0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_particles.end());
    if (!m_emitting)
        return;

    // Emission, after the start delay.
    float step = dt;
    if (m_delayLeft > 0.0f) {
        m_delayLeft -= step;
        if (m_delayLeft > 0.0f)
            return;
        // The time left over after the delay goes to emission: a delay of 0.05 with a dt of 0.2
        // leaves 0.15.
        step = -m_delayLeft;
        m_delayLeft = 0.0f;
    }
    // Splits the step at cycle ends, so a long frame does not skip bursts. With duration 1, m_time
    // 0.9 and a step of 0.3, a looping system runs slices of 0.1 and 0.2.
    while (step > 0.0f && m_emitting) {
        const float duration = std::max(m_duration, 1e-3f);
        const float slice = std::min(step, duration - m_time);
        // Carries fractions of a particle between steps: at rate 10 and dt 0.016 each step adds
        // 0.16, and the seventh reaches 1.12, emits one and keeps 0.12.
        m_emitDebt += m_rateOverTime * slice;
        const float end = m_time + slice;
        // The index moves forward only, so m_bursts must be sorted by time. A burst timed exactly
        // at the cycle's end still goes off in that cycle.
        while (m_nextBurst < m_bursts.size() && m_bursts[m_nextBurst].time <= end) {
            Emit(m_bursts[m_nextBurst].count);
            ++m_nextBurst;
        }
        const int whole = static_cast<int>(m_emitDebt);
        Emit(whole);
        // Taken off even when Spawn refused at the limit, so no backlog bursts out once there is
        // room.
        m_emitDebt -= static_cast<float>(whole);
        m_time = end;
        step -= slice;
        if (m_time >= duration) {
            // One cycle done: a looping system starts the next, another stops emitting.
            if (m_looping) {
                m_time = 0.0f;
                m_nextBurst = 0;
            } else {
                m_emitting = false;
            }
        }
    }
}

const std::shared_ptr<Texture2D>& ParticleSystem::DefaultTexture() {
    // A soft round dot: particles without a texture still read as puffs, not squares.
    static const std::shared_ptr<Texture2D> dot = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<Texture2D>(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / kSize - 0.5f, dy = (y + 0.5f) / kSize - 0.5f;
                // Falls from 1 at the centre to 0 at the middle of each side, and the clamp keeps
                // the corners at 0. Squared below, halfway out gives 255 * 0.25, or alpha 64.
                const float edge = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) * 2.0f, 0.0f, 1.0f);
                t->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(255.0f * edge * edge))});
            }
        }
        t->SetName("Default-Particle");
        t->SetWrap(WrapMode::Clamp);
        return t;
    }();
    return dot;
}

Material& ParticleSystem::DrawMaterial() {
    // Made on first use and stored in m_material, so each system without a material gets its own.
    if (!m_material) {
        m_material = std::make_shared<Material>("Potwise/Particle");
        m_material->SetBlend(BlendMode::Transparent);
        m_material->SetName("Default-Particle");
    }
    return *m_material;
}

void ParticleSystem::SetTexture(std::shared_ptr<Texture> texture) {
    // Writes to the material itself, so other systems holding the same one change too.
    DrawMaterial().SetMainTexture(std::move(texture));
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return m_simulationSpace == ParticleSpace::World ? p.position
                                                     : GetTransform()->TransformPoint(p.position);
}

}  // namespace engine
