#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/NotCopied.h"
#include "engine/object/Object.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

// One special level's button on the selection screen: its picture, lock or sold icon, and a price
// button that buys the level with coins and starts it.
class UILevelButton : public engine::Component {
  public:
    static constexpr const char* STAR_ICON = "<sprite=2>";
    static constexpr const char* STAR_BLACK_ICON = "<sprite=3>";

    engine::Ref<engine::ui::Button> m_button;
    int m_id = -1;
    engine::Ref<engine::ui::Image> m_pic;
    engine::Ref<engine::ui::Label> m_priceText;
    engine::Ref<engine::GameObject> m_lockIcon;
    engine::Ref<engine::GameObject> m_soldIcon;
    int m_price = 1000;
    engine::Ref<engine::Transform> m_unlockButton;

    static void Fields(engine::FieldList<UILevelButton>& f);

    // Refreshes the look from the stored state of m_id (the argument is not used).
    void SetID(int id);
    bool IsFinished() const;
    bool IsUnlocked() const;
    // The price button: buys a locked level when the coins suffice, then starts it.
    void OnUnlockButtonClicked();
    // Restarts the not-enough-coins wiggle of the price button.
    void NotEnoughCoinsAnim();
    // The price button's wiggle is running.
    bool IsWiggling() const { return m_wiggle && m_wiggle->IsRunning(); }

    void Awake() override;
    void Start() override;

  private:
    engine::Routine Wiggle();
    engine::NotCopied<engine::RoutineHandle> m_wiggle;
};
