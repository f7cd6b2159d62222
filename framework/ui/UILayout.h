#pragma once

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/PreSet.h"

namespace KR {

// Keeps its own width in step with a holder list's: the holder's width less one item plus an extra,
// never below a minimum. The height stays.
class UIListAutoResize : public engine::Component {
  public:
    engine::Ref<engine::ui::RectTransform> m_holderList;
    engine::Ref<engine::ui::RectTransform> m_rect;
    float m_fXMinSize = 450.0f;
    float m_fItemSize = 0.0f;
    float m_fExtra = 0.0f;

    void Awake() override;
    void Update() override;

    static void Fields(engine::FieldList<UIListAutoResize>& f);
};

// Gives the image on its object a nine-slice border, once, before its first frame.
class UIScalable : public engine::Component {
  public:
    engine::Vec4 m_border{0.0f};  // left, bottom, right, top, pixels
    bool m_started = false;

    void Start() override;

    static void Fields(engine::FieldList<UIScalable>& f);
};

// An item of a snapping scroll list: the list marks the current item and sets its scale factor.
class UISnapItem : public PreSet {
  public:
    int m_nID = -1;
    engine::Ref<engine::ui::RectTransform> m_rectTM;
    engine::Ref<engine::Transform> m_TM;
    bool m_isCurrItem = false;
    float m_scaleFactor = 1.0f;
    engine::Vec3 m_orgScale{1.0f};
    float m_timeSinceSelected = 0.0f;

    void SetUp(bool editor) override;
    void Update() override;
    float GetTimeSinceSelected() const { return m_timeSinceSelected; }

    static void Fields(engine::FieldList<UISnapItem>& f);
};

}  // namespace KR
