/*
 * Runs a spraying stage driven by touch. EnableSpray sets the object to paint and looks up its
 * painter; while the button is held, Update runs SprayStep, which spins the pot, moves the gun,
 * casts a ray and passes the hit on, and release runs StopSpraying. The painter reads the splash
 * table and its size back from this controller, so ReadSplash has to run before the first stamp.
 * Update does nothing while m_drawable is null.
 */
#include "game/stages/SprayController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/level/LevelManager.h"

namespace Potwise {

using engine::Vec3;

void SprayController::Start() {
    ReadSplash();
}

void SprayController::ReadSplash() {
    if (!m_splashTexture)
        return;
    m_splashTexWidth = m_splashTexture->Width();
    m_splashTexHeight = m_splashTexture->Height();
    // A table given by the scene is kept, but the size above still comes from the texture, so the
    // two have to match.
    if (!m_alphas.empty())
        return;
    // The splash's own alpha: column i, row j (from the bottom) at i * W + j.
    const int w = m_splashTexWidth, h = m_splashTexHeight;
    // With columns w entries apart, a wide splash needs more than w * h: 6 x 4 reaches index 5 * 6
    // + 3 = 33, beyond 24 entries but within 36.
    m_alphas.assign(static_cast<size_t>(w) * static_cast<size_t>(std::max(w, h)), 0.0f);
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j)
            m_alphas[static_cast<size_t>(i) * w + j] = m_splashTexture->GetPixel(i, j).a / 255.0f;
    }
}

void SprayController::EnableSpray(engine::Transform* objTM, engine::GameObject* objToSpray) {
    m_obj = objTM;
    m_drawable = objToSpray;
    // Null when the object carries no such painter; SprayStep and IsFinished then turn to
    // m_indentDraw.
    m_paintOnTopHandler = objToSpray ? objToSpray->GetComponent<KRPaintTexOnTop>() : nullptr;
    if (m_paintOnTopHandler)
        m_paintOnTopHandler->StartSpray();
    GetGameObject()->SetActive(true);
}

void SprayController::DisableSpray() {
    // The effects and the hiss end with the stage, even when the finger is still down.
    if (m_drawable)
        StopSpraying();
    // Cleared after StopSpraying; from here on Update returns at once and touches are ignored.
    m_drawable = nullptr;
    if (pinSpot)
        pinSpot->GetGameObject()->SetActive(false);
    if (m_paintGun)
        m_paintGun->GetGameObject()->SetActive(false);
}

bool SprayController::IsFinished(int pixelCount) const {
    if (m_paintOnTopHandler)
        return m_paintOnTopHandler->IsFinished(pixelCount);
    return m_indentDraw && m_indentDraw->IsFinished(pixelCount);
}

void SprayController::Update() {
    if (!m_drawable || !m_paintGun)
        return;
    const float dt = engine::Time::DeltaTime();
    if (engine::Input::GetMouseButton(0))
        SprayStep(dt);
    else if (engine::Input::GetMouseButtonUp(0))
        StopSpraying();
    // Runs with or without a touch, and after SprayStep, so the tilt matches the place the gun has
    // just moved to.
    TiltGun();
}

// Uses the depth of the drawable, the same one SprayStep gives the gun, so finger and gun move by
// equal amounts. Needs m_drawable, which Update has checked.
Vec3 SprayController::FingerOnPlane() const {
    return LevelManager::GetWorldPositionOnPlane(engine::Input::MousePosition(),
                                                 m_drawable->GetTransform()->Position().z);
}

void SprayController::SprayStep(float dt) {
    // The pot spins with the gun's sideways offset.
    const float g = std::clamp(m_paintGun->LocalPosition().x, -1.25f, 1.25f);
    if (m_obj)
        m_obj->Rotate(Vec3(0.0f, 1.0f, 0.0f), g * rotateAngle * dt, engine::Space::World);

    // The gun follows the finger's motion, so a new touch elsewhere does not make it jump.
    if (!m_touched) {
        m_touched = true;
        m_mousePos = FingerOnPlane();
    }
    const Vec3 p = FingerOnPlane();
    const Vec3 gun = m_paintGun->Position();
    // Only x and y follow the finger; z is set to the drawable's depth each time.
    m_paintGun->SetPosition(Vec3(gun.x + p.x - m_mousePos.x, gun.y + p.y - m_mousePos.y,
                                 m_drawable->GetTransform()->Position().z));
    m_mousePos = p;

    const Vec3 target = m_paintGun->Position();
    Vec3 origin = target;
    if (pinSpot) {
        if (engine::Camera* camera = engine::Camera::Main())
            pinSpot->SetPosition(camera->GetTransform()->Position());
        // Aims from the position just set, so the move to the camera has to come first.
        pinSpot->LookAt(target);
        origin = pinSpot->Position();
    }
    const engine::RaycastHit hit = engine::Physics::Raycast(origin, target - origin);
    if (hit) {
        if (m_hitEffect) {
            if (!m_hitEffect->IsPlaying())
                m_hitEffect->Play();
            m_hitEffect->GetTransform()->SetPosition(hit.point);
        }
        // The splash effect shows on whatever the ray hits, but only a hit on the drawable itself
        // leaves paint.
        if (hit.collider->GetGameObject() == m_drawable.Get()) {
            if (m_paintOnTopHandler)
                m_paintOnTopHandler->PaintOn(hit.textureCoord, *this);
            else if (m_indentDraw)
                m_indentDraw->IndentAt(hit);
        }
    } else if (m_hitEffect && m_hitEffect->IsPlaying()) {
        m_hitEffect->Stop(false);
    }
    if (m_sprayGun)
        m_sprayGun->EnableSpray();
    if (m_effect && !m_effect->IsPlaying())
        m_effect->Play();
}

void SprayController::StopSpraying() {
    if (m_effect)
        m_effect->Stop(false);
    // Makes the next touch take a fresh reference point instead of measuring from where this one
    // ended.
    m_touched = false;
    if (m_hitEffect)
        m_hitEffect->Stop(false);
    if (m_sprayGun)
        m_sprayGun->DisableSpray();
}

// Pitched up as the gun rises, turned toward the pot from either side.
void SprayController::TiltGun() {
    const Vec3 l = m_paintGun->LocalPosition();
    const Vec3 e = m_paintGun->LocalEulerAngles();
    // A local y of 0.5 pitches 17.5, and anything under 0.15 holds at 5.25; a local x of -1 turns
    // +30. The roll in z is kept.
    m_paintGun->SetLocalEulerAngles(
        Vec3(std::clamp(l.y, 0.15f, 1.0f) * 35.0f, std::clamp(l.x, -1.0f, 1.0f) * -30.0f, e.z));
}

}  // namespace Potwise
