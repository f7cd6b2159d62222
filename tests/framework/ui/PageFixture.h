/*
 * Provides the pages and the base fixture that the page tests share. A test calls MakeHandler(),
 * adds its pages under the returned object with AddPage(), and then calls Wake(), so the handler
 * meets its pages when it becomes active. Test pages can write what reaches them into a Journal,
 * which several pages may share to show the order of events. The remaining helpers press the back
 * key and turn page lists into names.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "framework/ui/RadiusRaycaster.h"
#include "framework/ui/UIHandler.h"
#include "framework/ui/UIPage.h"
#include "tests/support/GameFixture.h"

namespace pagetest {

// Pages that note what reaches them.
struct Journal {
    std::vector<std::string> lines;
};

// The number does nothing except make separate classes. The handler finds pages by their exact
// type, so two pages of one class could not be told apart.
template <int N>
class TestPage : public KR::UIPage {
  public:
    Journal* journal = nullptr;
    int enables = 0;
    // Counts requests to open, including those made while the page is already enabled, so a test
    // can see that a page was opened again.
    void Enable(bool bEnable) override {
        if (bEnable)
            ++enables;
        UIPage::Enable(bEnable);
    }
    // The base class handles the click first, then a line such as "A:OkButton" is noted. Without a
    // journal nothing is recorded.
    void OnButtonClicked(engine::ui::Button* button) override {
        UIPage::OnButtonClicked(button);
        if (journal)
            journal->lines.push_back(GetGameObject()->Name() + ":" + button->GetGameObject()->Name());
    }
    void OnBackButtonDown() override {
        UIPage::OnBackButtonDown();
        if (journal)
            journal->lines.push_back(GetGameObject()->Name() + ":back");
    }
};
using PageA = TestPage<0>;
using PageB = TestPage<1>;
using PageC = TestPage<2>;

struct PageOptions {
    bool dark = false;  // a "DarkPanel" child that takes touches: the page is modal
    bool raycaster = true;
    bool dontUseRaycaster = false;
    int order = 0;
};

// A page object: canvas, group, hit tester, a "DarkPanel" when asked, one "OkButton".
template <class P>
P* AddPage(engine::GameObject* handler, const std::string& name, PageOptions o = {}) {
    engine::GameObject* obj = handler->CreateChild(name);
    auto* canvas = obj->AddComponent<engine::ui::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(o.order);
    obj->AddComponent<engine::ui::CanvasGroup>();
    if (o.raycaster)
        obj->AddComponent<KR::RadiusRaycaster>();
    if (o.dark)
        engine::ui::UIFactory::CreateImage(obj, "DarkPanel", {0.5f, 0.5f}, {0, 0}, {720, 1280},
                                           engine::Vec4(0, 0, 0, 0.6f));
    engine::ui::UIFactory::CreateButton(obj, "OkButton", {0.5f, 0.5f}, {0, 0}, {200, 80}, engine::Vec4(1.0f));
    // Added after the canvas, group, hit tester and children, so the page finds them on its
    // object.
    auto* page = obj->AddComponent<P>();
    page->m_dontUseRaycaster = o.dontUseRaycaster;
    return page;
}

class PageTest : public testsupport::GameTest {
  protected:
    // The handler object, inactive until Wake().
    engine::GameObject* MakeHandler() {
        engine::ui::UIFactory::CreateCanvas("Screen");  // brings an event system
        m_handlerObj = engine::GameObject::Create("UIHandler");
        // Switched off before the UIHandler is added, so that the handler does not start with no
        // pages below it.
        m_handlerObj->SetActive(false);
        m_handlerObj->AddComponent<KR::UIHandler>();
        m_handlerObj->AddComponent<engine::AudioSource>()->playOnAwake = false;
        return m_handlerObj;
    }
    KR::UIHandler* Wake() {
        m_handlerObj->SetActive(true);
        return m_handlerObj->GetComponent<KR::UIHandler>();
    }
    // Queues Escape down and up and then runs one frame to deliver them, so the key is not left
    // held for the next press. That frame also advances any fade in progress.
    static void PressBack() {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.key = engine::KeyCode::Escape;
        engine::Input::QueueEvent(e);
        e.type = engine::InputEvent::Type::KeyUp;
        engine::Input::QueueEvent(e);
        Frames(1);
    }
    // A destroyed page is listed as "null" instead of being skipped, so a stale entry shows up in
    // a comparison.
    static std::vector<std::string> Names(const std::vector<engine::Ref<KR::UIPage>>& list) {
        std::vector<std::string> out;
        for (const auto& p : list)
            out.push_back(p ? p->GetGameObject()->Name() : "null");
        return out;
    }
    // False both for a page without a hit tester and for one whose hit tester has been switched
    // off.
    static bool TakesTouches(const KR::UIPage* p) { return p->m_raycaster && p->m_raycaster->Enabled(); }

    engine::GameObject* m_handlerObj = nullptr;
};

}  // namespace pagetest
