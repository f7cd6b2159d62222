#pragma once

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "framework/ui/UIPage.h"
#include "framework/ui/UIPageLists.h"

namespace KR {

// A variant page manager with a shared, static draw-order counter and a page list that the layout
// may fill. Pages keep reporting to UIHandler; this one only navigates. No click sound.
class UIHandlerB : public UIPageLists {
  public:
    static UIHandlerB* I();
    static int SortingOrder();
    static void SetSortingOrder(int order);

    void GotoMenu(std::type_index type, bool bReplaceStack = false, bool bReplaceLast = false);
    void GotoMenu(int nIndex);
    void PopMenu();
    void HideAllMenus();
    void Show(std::type_index type, bool bShow);
    void Enable(std::type_index type, bool bEnable);
    void UpdateSortingOrder(std::type_index type);
    void OnMenuEnable(UIPage* page);
    void OnMenuDisable(UIPage* page);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Fields(engine::FieldList<UIHandlerB>& f);

  private:
    void InputPass();
};

}  // namespace KR
