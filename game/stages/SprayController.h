#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Texture.h"
#include "framework/motion/CombineEffect.h"
#include "game/stages/IndentDraw.h"
#include "game/stages/KRPaintTexOnTop.h"
#include "game/stages/SprayGun.h"

namespace Potwise {

// The spray stage: the finger moves the gun, a ray from the camera through the gun hits the pot, a
// splash plays where it lands and the painter stamps the paint layer there. The gun's sideways
// offset also spins the pot, so the player reaches every side.
class SprayController : public engine::Component {
  public:
    engine::Ref<IndentSurface::IndentDraw> m_indentDraw;
    // Aiming object: placed at the camera each frame and turned toward the gun.
    engine::Ref<engine::Transform> pinSpot;
    engine::Ref<engine::GameObject> m_drawable;
    engine::Ref<KRPaintTexOnTop> m_paintOnTopHandler;
    engine::Ref<engine::Transform> m_obj;
    // Degrees per second per unit of gun offset.
    float rotateAngle = 90.0f;
    engine::Ref<engine::Transform> m_paintGun;
    engine::Ref<Tesmoor::CombineEffect> m_effect;
    engine::Ref<Tesmoor::CombineEffect> m_hitEffect;
    std::shared_ptr<engine::Texture2D> m_splashTexture;
    bool m_touched = false;
    engine::Vec3 m_mousePos{0.0f};
    // The splash's alpha at i * W + j (stamp column i, row j from the bottom). Taken from the splash
    // texture's alpha when the scene gives none.
    std::vector<float> m_alphas;
    engine::Ref<SprayGun> m_sprayGun;
    int32_t m_splashTexWidth = 0;
    int32_t m_splashTexHeight = 0;

    static void Fields(engine::FieldList<SprayController>& f) {
        f.Add("m_indentDraw", &SprayController::m_indentDraw)
            .Add("pinSpot", &SprayController::pinSpot)
            .Add("rotateAngle", &SprayController::rotateAngle)
            .Add("m_paintGun", &SprayController::m_paintGun)
            .Add("m_effect", &SprayController::m_effect)
            .Add("m_hitEffect", &SprayController::m_hitEffect)
            .Add("m_splashTexture", &SprayController::m_splashTexture)
            .Add("m_alphas", &SprayController::m_alphas)
            .Add("m_sprayGun", &SprayController::m_sprayGun);
    }

    void Start() override;
    void Update() override;

    // Starts spraying objToSpray (the finished pot), spinning objTM (the pot).
    void EnableSpray(engine::Transform* objTM, engine::GameObject* objToSpray);
    void DisableSpray();
    bool IsFinished(int pixelCount) const;

  private:
    void ReadSplash();
    void SprayStep(float dt);
    void StopSpraying();
    void TiltGun();
    engine::Vec3 FingerOnPlane() const;
};

}  // namespace Potwise
