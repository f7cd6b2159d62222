#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/motion/MovOnEnable.h"

namespace Potwise {

// The stage progress bar of the HUD: a filled image that catches up with the share it is given, a
// percentage caption, and a shake with a haptic pulse while the kiln burns.
class UIProgress : public engine::Component {
  public:
    // Base fill rate, share of the bar per second.
    static constexpr float SPEED = 0.35f;

    engine::Ref<engine::Transform> m_holder;
    engine::Ref<engine::ui::Image> m_meter;
    engine::Ref<engine::ui::Label> m_percentageText;
    engine::Ref<Tesmoor::MovOnEnable> m_movHelper;
    float m_desiredAmount = 0.0f;
    float m_speedFactor = 1.0f;
    float m_timeSinceVibrate = -1.0f;

    static void Fields(engine::FieldList<UIProgress>& f);

    void SetUp();
    // Aims the bar at per; reset jumps there at once (the only way the bar goes down).
    void SetPercentage(float per, bool reset);
    void IncreasePercentage(float add);
    void Stop();
    bool IsFinished() const;
    // A haptic pulse (at most ten a second) and a shake of the holder by factor; 0 puts it back.
    void Vibrate(float factor);

    float FillAmount() const;
    // "57%": the fill times 100, rounded half to even.
    static std::string PercentageText(float fill);

    void Update() override;

  private:
    void SetFill(float fill);
    void UpdateText();
    void UpdateSpeedFactor();
};

}  // namespace Potwise
