#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/ui/Label.h"
#include "framework/motion/CombineEffect.h"

// The coin counter: counts toward the player's stored total (down at once, up step by step with a
// sparkle) and formats coin amounts as rich text with the coin sprite.
class UICoinsText : public engine::Component {
  public:
    static constexpr const char* COIN_PREFIX = "{0}{1}<sprite=0>";

    engine::Ref<engine::ui::Label> m_text;
    engine::Ref<engine::Transform> m_coinsMarker;
    engine::Ref<Tesmoor::CombineEffect> m_effect;
    int m_coins = -1;
    float m_timeSinceChanged = -1.0f;
    int m_currCoins = -1;

    static void Fields(engine::FieldList<UICoinsText>& f);

    // "1250<sprite=0>": the prefix, the plain number, the coin sprite.
    static std::string GetPriceText(int price, const std::string& prefix = {});
    // "<sprite=0> 1,250" (no blank with noSpace): the coin sprite, then the number grouped by thousands.
    static std::string GetDiamondText(int price, bool noSpace);
    // 1250 -> "1,250".
    static std::string GroupThousands(int value);

    void OnEnable() override;
    void Update() override;

  private:
    void ShowCoins();
    void PlayStepEffects();
    float m_lastTickTime = -1.0f;
};
