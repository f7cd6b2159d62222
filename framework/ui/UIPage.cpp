/*
 * Runs a page's life from setup through opening and closing to its draw order. Enable only flips
 * the canvas group's interactable flag, which IsEnabled reads back; PageStep then eases the fade
 * toward 1 or 0 and deactivates the object once it has faded out. Openings and closings are
 * reported to UIHandler, whose order counter the pages share.
 */
#include "framework/ui/UIPage.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "framework/motion/Smoothing.h"
#include "framework/ui/UIHandler.h"

namespace KR {

using engine::ui::Button;

// SetUp comes first because the later steps use the references it finds. Enable(false) alone would
// leave the object active for a fade-out, so Show(false) hides it at once.
void UIPage::Awake() {
    // 1.
    SetUp(false);
    m_fTransitionFactor = 0.0f;
    if (m_canvasGroup)
        m_canvasGroup->SetAlpha(0.0f);
    Enable(false);
    Show(false);
    UpdateButtonOnClickedListenter(false);
    if (m_dontUseRaycaster)
        DisableRaycaster();
}

void UIPage::SetUp(bool editor) {
    // 2.
    PreSet::SetUp(editor);
    engine::GameObject* self = GetGameObject();
    // References already filled in are kept; the editor pass looks them all up again.
    if (!m_canvasGroup || editor)
        m_canvasGroup = self->GetComponent<engine::ui::CanvasGroup>();
    if (!m_canvas || editor)
        m_canvas = self->GetComponent<engine::ui::Canvas>();
    if (!m_darkBG || editor) {
        for (int i = 0; i < self->ChildCount(); ++i) {
            engine::GameObject* child = self->GetChild(i);
            if (child->Name() == "DarkPanel") {
                m_darkBG = child->GetComponent<engine::ui::Image>();
                break;
            }
        }
    }
    if (m_moveUIs.empty() || editor) {
        m_moveUIs.clear();
        for (UIMovHelper* m : self->GetComponentsInChildren<UIMovHelper>(false))
            m_moveUIs.emplace_back(m);
    }
    if (m_buttons.empty() || editor)
        FindButtons();
    if (!m_raycaster || editor)
        m_raycaster = self->GetComponent<RadiusRaycaster>();
}

void UIPage::FindButtons() {
    m_buttons.clear();
    for (Button* b : GetGameObject()->GetComponentsInChildren<Button>(true))
        m_buttons.emplace_back(b);
}

void UIPage::OnValidate() {
    if (!m_validate)
        return;
    m_validate = false;
    SetUp(true);
}

void UIPage::UpdateButtonOnClickedListenter(bool reset) {
    // 3.
    if (reset || m_buttons.empty())
        FindButtons();
    for (auto& b : m_buttons) {
        if (!b)
            continue;
        // Clearing first lets this run repeatedly with one report per press, but it also drops
        // listeners added by other code.
        b->OnClick().RemoveAllListeners();
        engine::Ref<UIPage> page(this);
        engine::Ref<Button> button(b.Get());
        // The listener tests both references at press time, so a press does nothing if either is
        // gone.
        b->OnClick().AddListener([page, button] {
            if (page && button)
                page->OnButtonClicked(button.Get());
        });
    }
}

void UIPage::Enable(bool bEnable) {
    // 4.
    if (m_canvasGroup)
        m_canvasGroup->SetInteractable(bEnable);
    if (bEnable) {
        GetGameObject()->SetActive(true);
        m_timer = 0.0f;
    }
    // Opening restarts each mover from its hidden place, even if the page was already open.
    // Closing only turns the target round, so movers slide out from where they are.
    for (auto& m : m_moveUIs) {
        if (!m)
            continue;
        m->m_bHide = !bEnable;
        if (bEnable)
            m->ResetMe();
    }
    UIHandler* handler = UIHandler::I();
    if (bEnable) {
        // The page takes its new draw order before the handler hears that it opened.
        UpdateSortingOrder();
        if (handler)
            handler->OnMenuEnable(this);
    } else if (handler) {
        handler->OnMenuDisable(this);
    }
}

void UIPage::Update() {
    PageStep();
}

void UIPage::PageStep() {
    // The frame time is scaled, so the smoothing time is scaled alike and the fade keeps its
    // real-time pace. At half speed, 0.008 s against 0.075 s is the same ratio as 0.016 s against
    // 0.15 s.
    PageStep(engine::Time::DeltaTime(), m_fSmoothDampTime * engine::Time::TimeScale());
}

void UIPage::PageStep(float dt, float smoothTime) {
    // 7.
    if (IsEnabled()) {
        m_fTransitionFactor = Tesmoor::SmoothDamp(m_fTransitionFactor, 1.0f, m_fVelocity, smoothTime, dt);
        // The back key counts only once the page is almost fully faded in, and not on pages that
        // go without a raycaster.
        if (m_fTransitionFactor > 0.9f && !m_dontUseRaycaster &&
            engine::Input::GetKeyDown(engine::KeyCode::Escape))
            OnBackButtonDown();
    } else {
        m_fTransitionFactor = Tesmoor::SmoothDamp(m_fTransitionFactor, 0.0f, m_fVelocity, smoothTime, dt);
        // Hides below a small threshold instead of waiting for the fade to reach exactly 0.
        if (m_fTransitionFactor < 0.01f)
            Show(false);
    }
    if (m_canvasGroup)
        m_canvasGroup->SetAlpha(m_fTransitionFactor);
    for (auto& m : m_moveUIs) {
        // Movers get the page's own dt, so they stay on its clock when a page kind passes another
        // one.
        if (m)
            m->OnUpdate(dt);
    }
    m_timer += dt;
}

// A page is modal only if its dark backdrop catches raycasts.
bool UIPage::IsModalUI() const {
    if (m_dontUseRaycaster || !m_darkBG)
        return false;
    return m_darkBG->RaycastTarget();
}

void UIPage::OnButtonClicked(Button* button) {
    engine::Log::Info(button ? button->GetGameObject()->Name() : std::string());
    UIHandler::ButtonClicked();
}

void UIPage::OnMessageReceiver(MB, const std::string&) {}

// The base version only notifies the handler; closing the page is left to overrides.
void UIPage::OnBackButtonDown() {
    UIHandler::ButtonClicked();
}

void UIPage::Show(bool bShow) {
    GetGameObject()->SetActive(bShow);
}

bool UIPage::IsEnabled() const {
    // Without a canvas group a page never counts as enabled, so PageStep fades it out and hides
    // it.
    return m_canvasGroup && m_canvasGroup->Interactable();
}

int UIPage::GetSortingOrder() const {
    return m_canvas ? m_canvas->SortingOrder() : 0;
}

void UIPage::SetSortingOrder(int order) {
    if (m_canvas)
        m_canvas->SetSortingOrder(order);
}

void UIPage::UpdateSortingOrder() {
    // 5.
    if (GetSortingOrder() == kFixedOrder || m_dontChangeOrder)
        return;
    UIHandler* handler = UIHandler::I();
    if (!handler)
        return;
    // Raises the shared counter and takes the result: at 12, the counter and this page both become
    // 13.
    handler->SetSortingOrder(handler->SortingOrder() + 1);
    SetSortingOrder(handler->SortingOrder());
}

void UIPage::EnableRaycaster() {
    if (!m_dontUseRaycaster && m_raycaster)
        m_raycaster->SetEnabled(true);
}

void UIPage::DisableRaycaster() {
    if (m_raycaster)
        m_raycaster->SetEnabled(false);
}

bool UIPage::IsName(const Button* button, const std::string& name) {
    return button && button->GetGameObject()->Name() == name;
}

// Orders 5 and 3 give -1, so sorting with this puts the front page first. Two different arguments
// must both be non-null.
int UIPage::SortingOrderSort(const UIPage* m1, const UIPage* m2) {
    if (m1 == m2)
        return 0;
    const int a = m1->GetSortingOrder(), b = m2->GetSortingOrder();
    if (a > b)
        return -1;
    if (a < b)
        return 1;
    return 0;
}

}  // namespace KR
