/*
 * Collects the pages among its child objects and decides which one is open, which lies in front
 * and which take touches. Navigation runs through GotoMenu and PopMenu, which switch pages off and
 * on and keep the stack in step. OnMenuEnable and OnMenuDisable maintain a separate list of
 * enabled pages, sorted front first, and run InputPass after each change. References in both lists
 * can turn null when a page is destroyed, so CheckNull has to run before code that dereferences
 * them untested.
 */
#include "framework/ui/UIHandler.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "framework/services/KRMusicSave.h"

namespace KR {
namespace {

engine::Ref<UIHandler>& Instance() {
    static engine::Ref<UIHandler> instance;
    return instance;
}

template <class List>
void Remove(List& list, const UIPage* page) {
    list.erase(std::remove_if(list.begin(), list.end(), [page](const auto& p) { return p.Get() == page; }),
               list.end());
}

template <class List>
bool Contains(const List& list, const UIPage* page) {
    return std::any_of(list.begin(), list.end(), [page](const auto& p) { return p.Get() == page; });
}

}  // namespace

void UIHandler::Fields(engine::FieldList<UIHandler>& f) {
    f.Add("m_menus", &UIHandler::m_menus)
        .Add("m_menuStack", &UIHandler::m_menuStack)
        .Add("m_nSortingOrder", &UIHandler::m_nSortingOrder)
        .Add("m_lasMenu", &UIHandler::m_lasMenu)
        .Add("m_activedMenus", &UIHandler::m_activedMenus)
        .Add("m_audio", &UIHandler::m_audio);
}

UIHandler* UIHandler::I() {
    return Instance().Get();
}

void UIHandler::Awake() {
    // A second handler destroys its own object and leaves before it touches the shared reference,
    // so the first one stays in charge.
    if (I() && I() != this) {
        engine::GameObject::Destroy(GetGameObject());
        return;
    }
    Instance() = this;
    engine::GameObject::DontDestroyOnLoad(GetTransform()->Root()->GetGameObject());
    m_audio = GetGameObject()->GetComponent<engine::AudioSource>();
    // The list is rebuilt from the children whatever it held before, which keeps a page's position
    // equal to its child index.
    m_menus.clear();
    engine::GameObject* self = GetGameObject();
    for (int i = 0; i < self->ChildCount(); ++i) {
        UIPage* page = self->GetChild(i)->GetComponent<UIPage>();
        // A child without a UIPage still takes a place, as a null entry. Skipping it would shift
        // all later positions away from their child indexes, so readers of m_menus must expect
        // nulls.
        m_menus.emplace_back(page);
        if (page)
            page->SetIndex(i);
    }
}

void UIHandler::Start() {
    Instance() = this;
}

bool UIHandler::HaveModalNode() const {
    return std::any_of(m_activedMenus.begin(), m_activedMenus.end(),
                       [](const auto& p) { return p && p->IsModalUI(); });
}

// 8.5 and 8.6: the page closes and reopens (its work on being enabled runs anew), on top of the stack.
void UIHandler::ComeForward(UIPage* page) {
    page->UpdateSortingOrder();
    page->Show(false);
    page->Enable(true);
    page->Show(true);
    // Removing before appending keeps a page on the stack at most once: with A, B, C on it,
    // bringing A forward leaves B, C, A.
    Remove(m_menuStack, page);
    m_menuStack.emplace_back(page);
}

void UIHandler::GotoMenu(std::type_index type, bool bReplaceStack, bool bReplaceLast) {
    // 8.
    UIPage* page = GetMenu(type);
    if (!page)
        return;
    CheckNull();
    // The current page is read before the stack changes, because after the clear or the pop the
    // stack no longer tells which page to disable.
    UIPage* current = GetCurrMenu();
    if (bReplaceStack)
        m_menuStack.clear();
    else if (current && bReplaceLast)
        m_menuStack.pop_back();
    if (current)
        current->Enable(false);
    ComeForward(page);
}

void UIHandler::GotoMenu(UIPage* page, bool bReplaceStack) {
    // 9.
    CheckNull();
    if (UIPage* top = GetCurrMenu())
        top->Enable(false);
    if (bReplaceStack)
        m_menuStack.clear();
    if (page)
        ComeForward(page);
}

void UIHandler::GotoMenu(int nIndex) {
    // 10.
    CheckNull();
    HideAllMenus();
    if (m_menus.empty())
        return;
    // With 5 pages, index 7 opens the page at 7 % 5 = 2. The empty test above also prevents a
    // division by zero.
    UIPage* page = m_menus[nIndex % static_cast<int>(m_menus.size())].Get();
    if (!page)
        return;
    page->Show(true);
    page->Enable(true);
}

void UIHandler::PopMenu() {
    // 11.
    if (m_menuStack.empty())
        return;
    CheckNull();
    // CheckNull may have removed the last entries, so emptiness is tested again. Past this point
    // the top entry is not null and can be used directly.
    if (m_menuStack.empty())
        return;
    UIPage* top = m_menuStack.back().Get();
    m_menuStack.pop_back();
    top->Enable(false);
    // The page below is already on the stack, so it is reopened here without being pushed again.
    if (UIPage* next = GetCurrMenu()) {
        next->UpdateSortingOrder();
        next->Show(false);
        next->Enable(true);
        next->Show(true);
    }
}

void UIHandler::HideAllMenus() {
    for (auto& p : m_menus) {
        if (!p)
            continue;
        p->Enable(false);
        p->Show(false);
    }
    m_menuStack.clear();
}

void UIHandler::Show(std::type_index type, bool bShow) {
    if (UIPage* page = GetMenu(type))
        page->Show(bShow);
}

void UIHandler::Enable(std::type_index type, bool bEnable) {
    if (UIPage* page = GetMenu(type))
        page->Enable(bEnable);
}

void UIHandler::UpdateSortingOrder(std::type_index type) {
    if (UIPage* page = GetMenu(type)) {
        // Raising the counter first gives the page a number above the counter's old value: at 4,
        // the page gets 5.
        ++m_nSortingOrder;
        page->SetSortingOrder(m_nSortingOrder);
    }
}

void UIHandler::OnMenuEnable(UIPage* page) {
    // 6.
    if (!page)
        return;
    CheckNull();
    // A page may report itself more than once, but a duplicate entry would be visited twice by
    // InputPass.
    if (!Contains(m_activedMenus, page))
        m_activedMenus.emplace_back(page);
    // A negative comparison puts a page nearer the front. The sort is stable, so pages that
    // compare equal keep their earlier order.
    std::stable_sort(m_activedMenus.begin(), m_activedMenus.end(), [](const auto& a, const auto& b) {
        return UIPage::SortingOrderSort(a.Get(), b.Get()) < 0;
    });
    m_lasMenu = m_activedMenus.front();
    InputPass();
}

void UIHandler::OnMenuDisable(UIPage* page) {
    if (!page)
        return;
    CheckNull();
    Remove(m_activedMenus, page);
    // Removal keeps the remaining order, so no new sort is needed. When the last page goes,
    // m_lasMenu keeps its previous value.
    if (!m_activedMenus.empty())
        m_lasMenu = m_activedMenus.front();
    InputPass();
}

// From the front, pages take touches down to and including the first modal one; the pages behind it
// take none.
void UIHandler::InputPass() {
    // The pass starts afresh each time, so pages blocked earlier get their touches back once the
    // modal page is gone. With three pages of which the second is modal, the first two take
    // touches and the third does not. Entries are dereferenced untested, so callers run CheckNull
    // first.
    bool blocked = false;
    for (auto& p : m_activedMenus) {
        if (blocked) {
            p->DisableRaycaster();
            continue;
        }
        p->EnableRaycaster();
        blocked = p->IsModalUI();
    }
}

void UIHandler::CheckNull() {
    // Walking backwards means an erase shifts only entries already checked, so no entry is
    // skipped.
    for (size_t i = m_activedMenus.size(); i-- > 0;) {
        if (!m_activedMenus[i])
            m_activedMenus.erase(m_activedMenus.begin() + static_cast<long>(i));
    }
    for (size_t i = m_menuStack.size(); i-- > 0;) {
        if (!m_menuStack[i])
            m_menuStack.erase(m_menuStack.begin() + static_cast<long>(i));
    }
}

void UIHandler::ButtonClicked() {
    UIHandler* handler = I();
    if (handler && handler->m_audio && KRMusicSave::SoundIsOn)
        handler->m_audio->Play();
}

nlohmann::ordered_json UIHandler::DumpState() const {
    auto name = [](const UIPage* p) { return p ? p->GetGameObject()->Name() : std::string(); };
    // ordered_json keeps keys in insertion order, so the dump has a stable layout. Null entries
    // are left out, so a place in this array can differ from the child index.
    nlohmann::ordered_json pages = nlohmann::ordered_json::array();
    for (const auto& p : m_menus) {
        if (!p)
            continue;
        pages.push_back({{"page", name(p.Get())},
                         {"shown", p->GetGameObject()->ActiveSelf()},
                         {"enabled", p->IsEnabled()},
                         {"factor", p->m_fTransitionFactor},
                         {"order", p->GetSortingOrder()},
                         {"takesTouches", p->m_raycaster ? p->m_raycaster->Enabled() : false},
                         {"modal", p->IsModalUI()}});
    }
    nlohmann::ordered_json enabled = nlohmann::ordered_json::array();
    for (const auto& p : m_activedMenus)
        if (p)
            enabled.push_back(name(p.Get()));
    nlohmann::ordered_json stack = nlohmann::ordered_json::array();
    for (const auto& p : m_menuStack)
        if (p)
            stack.push_back(name(p.Get()));
    return {{"pages", pages}, {"enabled", enabled}, {"stack", stack}};
}

}  // namespace KR
