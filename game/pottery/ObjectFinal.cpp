/*
 * Switches the pot's renderer between its finished material and a private spray material, and
 * tints the pot as firing goes on. SetUp comes first: it records m_finalMat, which GetTex and
 * EnableFinal read, and creates m_sprayMat. OnFiring then raises m_firingFactor, from which the
 * progress queries are worked out.
 */
#include "game/pottery/ObjectFinal.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "game/pottery/ColliderAuthoring.h"

namespace Potwise {

namespace {

std::shared_ptr<engine::Material> LoadSprayMaterial() {
    if (auto found = engine::Resources::Load<engine::Material>("CeramicSpray"))
        return found;
    engine::Log::Error("ObjectFinal: the material CeramicSpray is missing; using a plain spray material");
    return std::make_shared<engine::Material>("Potwise/Spray");
}

}  // namespace

engine::MeshRenderer* ObjectFinal::GetMeshRenderer() {
    if (!m_meshRenderer)
        m_meshRenderer = GetGameObject()->GetComponent<engine::MeshRenderer>();
    return m_meshRenderer;
}

void ObjectFinal::SetUp() {
    engine::MeshRenderer* r = GetMeshRenderer();
    if (!r)
        return;
    // Taken before SetMaterial replaces it, and before GetTex, which reads m_finalMat.
    m_finalMat = r->SharedMaterial();
    m_sprayMat = std::make_shared<engine::Material>(*LoadSprayMaterial());
    m_sprayMat->SetTexture("_UnderTex", GetTex());
    r->SetMaterial(m_sprayMat);
}

void ObjectFinal::EnableSpray() {
    engine::MeshRenderer* r = GetMeshRenderer();
    if (!r || !r->GetMaterial())
        return;
    // Read before the material is swapped, or the fired colour would be lost.
    const engine::Vec4 fired = r->GetMaterial()->Color();
    r->SetMaterial(m_sprayMat);
    if (r->GetMaterial())
        r->GetMaterial()->SetColor(fired);
}

void ObjectFinal::EnableFinal() {
    if (engine::MeshRenderer* r = GetMeshRenderer())
        r->SetMaterial(m_finalMat);
}

std::shared_ptr<engine::Texture> ObjectFinal::GetTex() const {
    return m_finalMat ? m_finalMat->MainTexture() : nullptr;
}

void ObjectFinal::OnFiring(const engine::Vec4& desiredCol, float speedFactor) {
    // The factor is not capped, so it can run on into over-firing. At speed 1 it passes 1 after
    // about 0.87 seconds and 2.25 after about 1.96.
    m_firingFactor += engine::Time::DeltaTime() * speedFactor * 1.15f;
    const float f = GetPerfectage();
    engine::MeshRenderer* r = GetMeshRenderer();
    if (!r || !r->GetMaterial() || !m_sprayMat)
        return;
    const engine::Vec4 s = m_sprayMat->Color();
    r->GetMaterial()->SetColor(s + (desiredCol - s) * f);
}

float ObjectFinal::GetPerfectage() const {
    return std::clamp(m_firingFactor, 0.0f, 1.0f);
}

// Stays 0 up to a factor of 1.2; at 2.25 it is 0.6, and it reaches 1 at 2.95.
float ObjectFinal::GetVibrateFactor() const {
    return std::clamp((m_firingFactor - 1.2f) / 1.75f, 0.0f, 1.0f);
}

void ObjectFinal::AddCollider() {
    AddMeshCollider(*GetGameObject(), false);
}

}  // namespace Potwise
