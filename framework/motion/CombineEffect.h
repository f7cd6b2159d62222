#pragma once

#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "framework/motion/OnValidateHelper.h"

namespace Tesmoor {

// Plays the particle systems under one object as one effect: starts and stops them together, hides
// the object once every system has finished, and can ride along with another object while playing.
class CombineEffect : public OnValidateHelper {
  public:
    bool m_isPlaying = false;
    std::vector<engine::Ref<engine::ParticleSystem>> m_particles;
    engine::Ref<engine::Transform> m_followObj;
    engine::Vec3 m_offsetPos{0.0f};

    // Plays at followObj's position + pos, following it, or at the world position pos when none is
    // given. A playing effect keeps its place and its followed object.
    void Play(const engine::Vec3& pos, engine::Transform* followObj = nullptr);
    // Plays where the effect stands.
    void Play();
    // Stops emission (live particles finish). Stop(true) stops the systems even when not playing.
    void Stop(bool reset = false);
    bool IsPlaying() const { return m_isPlaying; }
    bool IsAnyParticlePlaying() const;
    // Clears every particle and hides the effect.
    void ResetMe();

    void Update() override;

    static void Fields(engine::FieldList<CombineEffect>& f);

  protected:
    // Collects the particle systems under the object.
    bool OnValidateCheck() override;

  private:
    engine::Vec3 TargetPosition() const;
    void PlayAll();
};

}  // namespace Tesmoor
