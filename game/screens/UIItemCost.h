#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/ui/Label.h"

// One line of a price list: the item's name and its price.
class UIItemCost : public engine::Component {
  public:
    engine::Ref<engine::ui::Label> m_itemTitleText;
    engine::Ref<engine::ui::Label> m_itemPriceText;

    static void Fields(engine::FieldList<UIItemCost>& f) {
        f.Add("m_itemTitleText", &UIItemCost::m_itemTitleText)
            .Add("m_itemPriceText", &UIItemCost::m_itemPriceText);
    }
};
