/*
 * Answers queries about pages by their type, drawing on the full page list, the list of enabled
 * pages and the navigation stack. It changes none of them.
 */
#include "framework/ui/UIPageLists.h"

#include <algorithm>

namespace KR {

bool UIPageLists::IsOfType(const UIPage* page, std::type_index type) {
    // Compares the exact runtime type, so asking for a base class does not find a derived page.
    // The null test must come first, since typeid on a dereferenced null pointer throws.
    return page && std::type_index(typeid(*page)) == type;
}

UIPage* UIPageLists::GetMenu(std::type_index type) const {
    for (const auto& p : m_menus) {
        if (IsOfType(p.Get(), type))
            return p.Get();
    }
    return nullptr;
}

engine::GameObject* UIPageLists::GetMenuObj(std::type_index type) const {
    UIPage* page = GetMenu(type);
    return page ? page->GetGameObject() : nullptr;
}

// Goes by the active object, so a page still fading out counts as showing.
bool UIPageLists::IsMenuShowing(std::type_index type) const {
    UIPage* page = GetMenu(type);
    return page && page->GetGameObject()->ActiveSelf();
}

bool UIPageLists::IsMenuEnabled(std::type_index type) const {
    return std::any_of(m_activedMenus.begin(), m_activedMenus.end(),
                       [type](const auto& p) { return IsOfType(p.Get(), type); });
}

UIPage* UIPageLists::GetCurrMenu() const {
    // The back of the stack is the current page.
    return m_menuStack.empty() ? nullptr : m_menuStack.back().Get();
}

bool UIPageLists::IsCurrMenu(std::type_index type) const {
    return IsOfType(GetCurrMenu(), type);
}

}  // namespace KR
