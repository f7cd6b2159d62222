#pragma once

#include <typeindex>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "framework/ui/UIPage.h"
#include "framework/ui/UIPageLists.h"

namespace KR {

// The one page handler of the run: its direct children are the pages. It keeps the enabled pages by
// draw order (front-most first; a modal page blocks the touches of every page behind it), a
// navigation stack with go-to and pop, the draw-order counter and the click sound of all pages.
// A page type means the page's exact class: a derived class does not match its base.
class UIHandler : public UIPageLists {
  public:
    int m_nSortingOrder = 0;
    engine::Ref<engine::AudioSource> m_audio;

    static UIHandler* I();

    int SortingOrder() const { return m_nSortingOrder; }
    void SetSortingOrder(int order) { m_nSortingOrder = order; }

    bool HaveModalNode() const;

    void GotoMenu(std::type_index type, bool bReplaceStack = false, bool bReplaceLast = false);
    void GotoMenu(UIPage* page, bool bReplaceStack = false);
    // One page alone, outside the stack (the index wraps round the page count).
    void GotoMenu(int nIndex);
    void PopMenu();
    void HideAllMenus();
    void ClearMenuStack() { m_menuStack.clear(); }
    void Show(std::type_index type, bool bShow);
    void Enable(std::type_index type, bool bEnable);
    void UpdateSortingOrder(std::type_index type);

    void OnMenuEnable(UIPage* page);
    void OnMenuDisable(UIPage* page);
    // Drops destroyed pages from the enabled list and the stack.
    void CheckNull();
    // The click sound, when the sound switch is on.
    static void ButtonClicked();

    template <class T>
    T* GetUIPage() const {
        for (const auto& p : m_menuStack) {
            UIPage* page = p.Get();
            if (page && typeid(*page) == typeid(T))
                return static_cast<T*>(page);
        }
        return nullptr;
    }
    template <class T>
    void GotoMenu(bool bReplaceStack = false, bool bReplaceLast = false) {
        GotoMenu(std::type_index(typeid(T)), bReplaceStack, bReplaceLast);
    }

    // The pages (in child order), the enabled list (front-most first) and the stack (bottom to top),
    // for the state dump.
    nlohmann::ordered_json DumpState() const;

    void Awake() override;
    void Start() override;

    static void Fields(engine::FieldList<UIHandler>& f);

  private:
    void InputPass();
    void ComeForward(UIPage* page);
};

}  // namespace KR
