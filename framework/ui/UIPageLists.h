#pragma once

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "framework/ui/UIPage.h"

namespace KR {

// What both page handlers keep and look pages up in: the pages, the navigation stack and the enabled
// pages. A page type means the page's exact class: a derived class does not match its base.
class UIPageLists : public engine::Component {
  public:
    std::vector<engine::Ref<UIPage>> m_menus;
    std::vector<engine::Ref<UIPage>> m_menuStack;
    engine::Ref<UIPage> m_lasMenu;
    std::vector<engine::Ref<UIPage>> m_activedMenus;

    const std::vector<engine::Ref<UIPage>>& ActivedMenus() const { return m_activedMenus; }

    UIPage* GetMenu(std::type_index type) const;
    engine::GameObject* GetMenuObj(std::type_index type) const;
    bool IsMenuShowing(std::type_index type) const;
    bool IsMenuNotShowing(std::type_index type) const { return !IsMenuShowing(type); }
    bool IsMenuEnabled(std::type_index type) const;
    UIPage* GetCurrMenu() const;
    bool IsCurrMenu(std::type_index type) const;

    template <class T>
    T* GetMenu() const {
        engine::GameObject* obj = GetMenuObj(typeid(T));
        return obj ? obj->GetComponent<T>() : nullptr;
    }

    // Whether page is of exactly that class.
    static bool IsOfType(const UIPage* page, std::type_index type);
};

}  // namespace KR
