#pragma once

#include <string>
#include <vector>

#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/ui/MB.h"
#include "framework/ui/PreSet.h"
#include "framework/ui/RadiusRaycaster.h"
#include "framework/ui/UIMovHelper.h"

namespace KR {

// A pop-up or overlay page on its own canvas, a direct child of the UI handler. It fades itself in
// when enabled and out when disabled (then hides), reports both to the handler, brings itself to the
// front, and hears every press of a button under it with the button's object name.
// Shown = its object is active; enabled = its group accepts input.
class UIPage : public PreSet {
  public:
    // Draw order of a page that stays where it is.
    static constexpr int kFixedOrder = 32767;

    bool m_validate = false;
    engine::Ref<engine::ui::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::ui::Image> m_darkBG;
    std::vector<engine::Ref<UIMovHelper>> m_moveUIs;
    std::vector<engine::Ref<engine::ui::Button>> m_buttons;
    engine::Ref<engine::ui::Canvas> m_canvas;
    engine::Ref<RadiusRaycaster> m_raycaster;
    bool m_dontUseRaycaster = false;
    bool m_dontChangeOrder = false;
    float m_fTransitionFactor = 0.0f;
    float m_fVelocity = 0.0f;
    float m_fSmoothDampTime = 0.15f;
    int m_index = -1;
    float m_timer = 0.0f;

    // The creation step: references, then hidden and closed, buttons wired.
    void Awake() override;
    void SetUp(bool editor) override;
    // The page's per-frame step: fade, back key, slide movers, timer.
    void Update() override;
    virtual void Enable(bool bEnable);
    virtual bool IsModalUI() const;
    virtual void OnButtonClicked(engine::ui::Button* button);
    // The message box's answer to the page that opened it.
    virtual void OnMessageReceiver(MB mbSent, const std::string& id);
    virtual void OnBackButtonDown();

    void Show(bool bShow);
    bool IsEnabled() const;
    float TransitionFactor() const { return m_fTransitionFactor; }
    int GetSortingOrder() const;
    void SetSortingOrder(int order);
    // Brings the page in front of every other (unless its order is fixed).
    void UpdateSortingOrder();
    void EnableRaycaster();
    void DisableRaycaster();
    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    // Every button of the page reports to this page's OnButtonClicked, and only there.
    void UpdateButtonOnClickedListenter(bool reset);
    // Applies the editor trigger: when m_validate is set, clear it and look everything up again.
    void OnValidate();

    static bool IsName(const engine::ui::Button* button, const std::string& name);
    // -1 when m1 draws in front of m2, 1 when behind, 0 when equal (or the same page).
    static int SortingOrderSort(const UIPage* m1, const UIPage* m2);

    // The authored fields of every page kind, for the kinds' own lists.
    template <class P>
    static void PageFields(engine::FieldList<P>& f);
    static void Fields(engine::FieldList<UIPage>& f) { PageFields(f); }

  protected:
    // The page's per-frame step, for pages that run it at another point of the frame or on another
    // clock: dt the step, smoothTime the fade's smoothing time.
    void PageStep();
    void PageStep(float dt, float smoothTime);

  private:
    void FindButtons();
};

template <class P>
void UIPage::PageFields(engine::FieldList<P>& f) {
    using engine::Ref;
    f.template Add<bool>("m_validate", &UIPage::m_validate)
        .template Add<Ref<engine::ui::CanvasGroup>>("m_canvasGroup", &UIPage::m_canvasGroup)
        .template Add<Ref<engine::ui::Image>>("m_darkBG", &UIPage::m_darkBG)
        .template Add<std::vector<Ref<UIMovHelper>>>("m_moveUIs", &UIPage::m_moveUIs)
        .template Add<std::vector<Ref<engine::ui::Button>>>("m_buttons", &UIPage::m_buttons)
        .template Add<Ref<engine::ui::Canvas>>("m_canvas", &UIPage::m_canvas)
        .template Add<Ref<RadiusRaycaster>>("m_raycaster", &UIPage::m_raycaster)
        .template Add<bool>("m_dontUseRaycaster", &UIPage::m_dontUseRaycaster)
        .template Add<bool>("m_dontChangeOrder", &UIPage::m_dontChangeOrder)
        .template Add<float>("m_fTransitionFactor", &UIPage::m_fTransitionFactor)
        .template Add<float>("m_fVelocity", &UIPage::m_fVelocity)
        .template Add<float>("m_fSmoothDampTime", &UIPage::m_fSmoothDampTime)
        .template Add<int>("m_index", &UIPage::m_index)
        .template Add<float>("m_timer", &UIPage::m_timer);
}

}  // namespace KR
