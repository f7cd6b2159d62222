/*
 * Navigates between pages by type, by index or through a stack, using its own page lists. Start
 * fills the page list from the children if it is still empty and then numbers the pages. The
 * draw-order counter lives outside the object, so it survives the handler and returns to 0 through
 * an engine reset listener. Null entries are not purged from the lists, so the methods here that
 * walk them test each entry.
 */
#include "framework/ui/UIHandlerB.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"

namespace KR {
namespace {

engine::Ref<UIHandlerB>& Instance() {
    static engine::Ref<UIHandlerB> instance;
    return instance;
}

int& Counter() {
    static int counter = 0;
    static bool hooked = false;
    // The listener is registered once, on first use. Nothing is missed by registering this late,
    // since the counter is still 0 until someone has called this function.
    if (!hooked) {
        hooked = true;
        engine::Engine::AddResetListener([] { counter = 0; });
    }
    return counter;
}

}  // namespace

void UIHandlerB::Fields(engine::FieldList<UIHandlerB>& f) {
    f.Add("m_menus", &UIHandlerB::m_menus)
        .Add("m_menuStack", &UIHandlerB::m_menuStack)
        .Add("m_lasMenu", &UIHandlerB::m_lasMenu)
        .Add("m_activedMenus", &UIHandlerB::m_activedMenus);
}

UIHandlerB* UIHandlerB::I() {
    return Instance().Get();
}
int UIHandlerB::SortingOrder() {
    return Counter();
}
void UIHandlerB::SetSortingOrder(int order) {
    Counter() = order;
}

void UIHandlerB::Awake() {
    // A second handler destroys itself here and must not replace the shared reference.
    if (I() && I() != this) {
        engine::GameObject::Destroy(GetGameObject());
        return;
    }
    Instance() = this;
    engine::GameObject::DontDestroyOnLoad(GetTransform()->Root()->GetGameObject());
}

void UIHandlerB::Start() {
    // The layout may have listed the pages already.
    if (m_menus.empty()) {
        engine::GameObject* self = GetGameObject();
        for (int i = 0; i < self->ChildCount(); ++i)
            m_menus.emplace_back(self->GetChild(i)->GetComponent<UIPage>());
    }
    // Numbering covers both sources of the list, the layout and the children. Null entries keep
    // their place, so an index still fits m_menus.
    for (size_t i = 0; i < m_menus.size(); ++i) {
        if (m_menus[i])
            m_menus[i]->SetIndex(static_cast<int>(i));
    }
}

void UIHandlerB::OnDestroy() {
    // A discarded duplicate is destroyed too, and it must not clear the reference to the handler
    // that stays.
    if (I() == this || !I())
        Instance() = nullptr;
}

void UIHandlerB::GotoMenu(std::type_index type, bool bReplaceStack, bool bReplaceLast) {
    UIPage* page = GetMenu(type);
    if (!page)
        return;
    // Read before the stack is changed, since the page to disable could not be found there
    // afterwards.
    UIPage* current = GetCurrMenu();
    if (bReplaceStack)
        m_menuStack.clear();
    else if (current && bReplaceLast)
        m_menuStack.pop_back();
    if (current)
        current->Enable(false);
    page->UpdateSortingOrder();
    // Hiding first makes the later Show a real reopening even if the page was already visible.
    page->Show(false);
    page->Enable(true);
    page->Show(true);
    // The old entry goes before the new one is added, so A, B becomes B, A when A is opened again.
    m_menuStack.erase(std::remove_if(m_menuStack.begin(), m_menuStack.end(),
                                     [page](const auto& p) { return p.Get() == page; }),
                      m_menuStack.end());
    m_menuStack.emplace_back(page);
}

void UIHandlerB::GotoMenu(int nIndex) {
    // This hides the pages but leaves the stack alone, so a later PopMenu still works on the
    // entries from before.
    HideAllMenus();
    if (m_menus.empty())
        return;
    if (UIPage* page = m_menus[nIndex % static_cast<int>(m_menus.size())].Get()) {
        page->Show(true);
        page->Enable(true);
    }
}

void UIHandlerB::PopMenu() {
    if (!m_menuStack.empty()) {
        UIPage* top = m_menuStack.back().Get();
        m_menuStack.pop_back();
        // The top entry can be a destroyed page. It is dropped all the same, and only the
        // disabling is skipped.
        if (top)
            top->Enable(false);
    }
    if (UIPage* next = GetCurrMenu())
        next->Enable(true);
}

void UIHandlerB::HideAllMenus() {
    for (auto& p : m_menus) {
        if (p)
            p->Show(false);
    }
}

void UIHandlerB::Show(std::type_index type, bool bShow) {
    if (UIPage* page = GetMenu(type))
        page->Show(bShow);
}

void UIHandlerB::Enable(std::type_index type, bool bEnable) {
    if (UIPage* page = GetMenu(type))
        page->Enable(bEnable);
}

void UIHandlerB::UpdateSortingOrder(std::type_index type) {
    if (UIPage* page = GetMenu(type)) {
        // All handlers of this class share the counter, so a new number is above the last one
        // given out, whichever instance gave it.
        ++Counter();
        page->SetSortingOrder(Counter());
    }
}

void UIHandlerB::OnMenuEnable(UIPage* page) {
    if (!page)
        return;
    if (std::none_of(m_activedMenus.begin(), m_activedMenus.end(),
                     [page](const auto& p) { return p.Get() == page; }))
        m_activedMenus.emplace_back(page);
    std::stable_sort(m_activedMenus.begin(), m_activedMenus.end(), [](const auto& a, const auto& b) {
        return UIPage::SortingOrderSort(a.Get(), b.Get()) < 0;
    });
    // The list holds at least the page just added, so front() is valid.
    m_lasMenu = m_activedMenus.front();
    InputPass();
}

void UIHandlerB::OnMenuDisable(UIPage* page) {
    if (!page)
        return;
    m_activedMenus.erase(std::remove_if(m_activedMenus.begin(), m_activedMenus.end(),
                                        [page](const auto& p) { return p.Get() == page; }),
                         m_activedMenus.end());
    if (!m_activedMenus.empty())
        m_lasMenu = m_activedMenus.front();
    InputPass();
}

void UIHandlerB::InputPass() {
    bool blocked = false;
    for (auto& p : m_activedMenus) {
        // A null entry is passed over without changing blocked, so a modal page before it still
        // blocks the pages after it.
        if (!p)
            continue;
        if (blocked) {
            p->DisableRaycaster();
            continue;
        }
        p->EnableRaycaster();
        blocked = p->IsModalUI();
    }
}

}  // namespace KR
