#include "app/showcase/Turntable.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/Transform.h"

namespace app {

void Turntable::Update() {
    bool wasTouched = m_touch.IsTouched();
    m_touch.OnUpdate();
    float swipe = m_touch.GetDir().x;
    m_dragged += std::fabs(swipe);
    if (engine::Input::GetMouseButtonDown(0))
        m_dragged = 0.0f;
    if (wasTouched && !m_touch.IsTouched() && m_dragged < 4.0f)
        ++m_taps;
    // Swiping right turns the front to the right, as a finger drags a real pot.
    GetTransform()->Rotate(engine::Vec3(0, 1, 0), m_degreesPerSecond * engine::Time::DeltaTime() - swipe,
                           engine::Space::World);
}

float Turntable::Yaw() const {
    return GetTransform()->EulerAngles().y;
}

}  // namespace app
