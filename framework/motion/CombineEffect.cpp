/*
 * Starts a group of particle systems together and finds their end by polling. Play activates the
 * object and starts the systems; Update calls ResetMe, which hides it, as soon as none reports
 * playing. An effect with no systems is therefore hidden at its first Update.
 */
#include "framework/motion/CombineEffect.h"

#include "engine/object/GameObject.h"

namespace Tesmoor {

void CombineEffect::Fields(engine::FieldList<CombineEffect>& f) {
    f.Add<bool>("m_validate", &CombineEffect::m_validate)
        .Add("m_isPlaying", &CombineEffect::m_isPlaying)
        .Add("m_particles", &CombineEffect::m_particles)
        .Add("m_followObj", &CombineEffect::m_followObj)
        .Add("m_offsetPos", &CombineEffect::m_offsetPos);
}

engine::Vec3 CombineEffect::TargetPosition() const {
    if (m_followObj)
        return m_followObj->Position() + m_offsetPos;
    return m_offsetPos;
}

void CombineEffect::PlayAll() {
    for (auto& p : m_particles) {
        if (p)
            p->Play(true);
    }
}

void CombineEffect::Play(const engine::Vec3& pos, engine::Transform* followObj) {
    if (m_isPlaying)
        return;
    m_followObj = followObj;
    m_offsetPos = pos;
    // Moved before activation so that the systems start at the new place, not where the last run
    // ended.
    GetTransform()->SetPosition(TargetPosition());
    GetGameObject()->SetActive(true);
    m_isPlaying = true;
    PlayAll();
    GetTransform()->SetPosition(TargetPosition());
}

void CombineEffect::Play() {
    if (m_isPlaying)
        return;
    m_followObj = nullptr;
    m_offsetPos = engine::Vec3(0.0f);
    GetGameObject()->SetActive(true);
    m_isPlaying = true;
    PlayAll();
}

// Clears m_isPlaying at once, so Play is accepted again while old particles are still finishing.
void CombineEffect::Stop(bool reset) {
    if (!m_isPlaying && !reset)
        return;
    m_isPlaying = false;
    for (auto& p : m_particles) {
        if (p)
            p->Stop(true);
    }
}

bool CombineEffect::IsAnyParticlePlaying() const {
    for (const auto& p : m_particles) {
        if (p && p->IsPlaying())
            return true;
    }
    return false;
}

void CombineEffect::ResetMe() {
    m_followObj = nullptr;
    m_isPlaying = false;
    for (auto& p : m_particles) {
        if (p)
            p->Clear(true);
    }
    GetGameObject()->SetActive(false);
}

// Tests the systems rather than m_isPlaying, so a stopped effect keeps following until its last
// particles are gone.
void CombineEffect::Update() {
    if (!IsAnyParticlePlaying()) {
        ResetMe();
        return;
    }
    if (m_followObj)
        GetTransform()->SetPosition(TargetPosition());
}

bool CombineEffect::OnValidateCheck() {
    if (!OnValidateHelper::OnValidateCheck())
        return false;
    // Rebuilt from empty, so repeated validation adds no duplicates and drops systems that were
    // removed.
    m_particles.clear();
    for (engine::ParticleSystem* p : GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        m_particles.emplace_back(p);
    return true;
}

}  // namespace Tesmoor
