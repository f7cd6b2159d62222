#pragma once

#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"

namespace KR {

// Switches an object on after some seconds of game time (scene data: how long the studio logo stays
// before its handler hands over).
class DelayedActivation : public engine::Component {
  public:
    engine::Ref<engine::GameObject> m_target;
    float m_seconds = 2.0f;

    void Start() override { StartCoroutine(Activate()); }

    static void Fields(engine::FieldList<DelayedActivation>& f) {
        f.Add("m_target", &DelayedActivation::m_target).Add("m_seconds", &DelayedActivation::m_seconds);
    }

  private:
    engine::Routine Activate() {
        co_await engine::WaitForSeconds(m_seconds);
        if (m_target)
            m_target->SetActive(true);
    }
};

}  // namespace KR
