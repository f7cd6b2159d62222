#pragma once

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "framework/ui/UIPage.h"

namespace KR {

// A variant page manager with a shared, static draw-order counter and a page list that the layout
// may fill. Pages keep reporting to UIHandler; this one only navigates. No click sound.
class UIHandlerB : public engine::Component {
  public:
    std::vector<engine::Ref<UIPage>> m_menus;
    std::vector<engine::Ref<UIPage>> m_menuStack;
    engine::Ref<UIPage> m_lasMenu;
    std::vector<engine::Ref<UIPage>> m_activedMenus;

    static UIHandlerB* I();
    static int SortingOrder();
    static void SetSortingOrder(int order);
    const std::vector<engine::Ref<UIPage>>& ActivedMenus() const { return m_activedMenus; }

    UIPage* GetMenu(std::type_index type) const;
    engine::GameObject* GetMenuObj(std::type_index type) const;
    bool IsMenuShowing(std::type_index type) const;
    bool IsMenuNotShowing(std::type_index type) const { return !IsMenuShowing(type); }
    bool IsMenuEnabled(std::type_index type) const;
    UIPage* GetCurrMenu() const;
    bool IsCurrMenu(std::type_index type) const;

    void GotoMenu(std::type_index type, bool bReplaceStack = false, bool bReplaceLast = false);
    void GotoMenu(int nIndex);
    void PopMenu();
    void HideAllMenus();
    void Show(std::type_index type, bool bShow);
    void Enable(std::type_index type, bool bEnable);
    void UpdateSortingOrder(std::type_index type);
    void OnMenuEnable(UIPage* page);
    void OnMenuDisable(UIPage* page);

    template <class T>
    T* GetMenu() const {
        engine::GameObject* obj = GetMenuObj(typeid(T));
        return obj ? obj->GetComponent<T>() : nullptr;
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Fields(engine::FieldList<UIHandlerB>& f);

  private:
    void InputPass();
};

}  // namespace KR
