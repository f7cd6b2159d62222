/*
 * Pins down how the page handler opens, stacks, orders and closes pages. The fixture sets up three
 * pages, A, B and the modal C, under one handler and gives them one journal. Tests open pages in
 * two ways: through GotoMenu(), which keeps the stack, or through Enable(), which leaves the stack
 * alone but still affects draw order and touch blocking. Fades need time, so tests run Frames()
 * wherever a page has to be fully shown or hidden.
 */
#include <gtest/gtest.h>

#include "framework/services/KRMusicSave.h"
#include "tests/framework/ui/PageFixture.h"

using namespace pagetest;
using engine::GameObject;
using KR::UIHandler;
using KR::UIPage;
using Strings = std::vector<std::string>;

class PageStackTest : public PageTest {
  protected:
    void SetUp() override {
        PageTest::SetUp();
        MakeHandler();
        a = AddPage<PageA>(m_handlerObj, "A");
        b = AddPage<PageB>(m_handlerObj, "B");
        c = AddPage<PageC>(m_handlerObj, "C", {.dark = true});
        a->journal = &journal;
        b->journal = &journal;
        c->journal = &journal;
        handler = Wake();
    }
    PageA* a = nullptr;
    PageB* b = nullptr;
    PageC* c = nullptr;
    UIHandler* handler = nullptr;
    // Shared by the three pages through plain pointers, so its lines keep the order of events
    // across pages.
    Journal journal;
};

TEST_F(PageStackTest, PagesStartHiddenAndClosedAndAreNumberedInChildOrder) {
    EXPECT_EQ(UIHandler::I(), handler);
    EXPECT_EQ(Names(handler->m_menus), (Strings{"A", "B", "C"}));
    EXPECT_EQ(c->GetIndex(), 2);
    for (UIPage* p : handler->m_menus) {
        EXPECT_FALSE(p->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(p->IsEnabled());
        EXPECT_EQ(p->m_canvasGroup->Alpha(), 0.0f);
    }
    EXPECT_TRUE(handler->ActivedMenus().empty());
    EXPECT_TRUE(GameObject::Find("UIHandler")->IsKeptAcrossScenes());

    // The Ref turns false once its object is destroyed, so it can be tested after the frame in
    // which the duplicate goes away.
    engine::Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<UIHandler>();
    Frames(1);
    EXPECT_FALSE(second) << "a second handler removes itself";
    EXPECT_EQ(UIHandler::I(), handler);
}

TEST_F(PageStackTest, GoToPopAndReplaceSequences) {
    struct Step {
        const char* op;
        Strings stack;
    };
    // Each step: an operation, then the stack from bottom to top.
    const Step steps[] = {
        {"replaceLast A", {"A"}},  // an empty stack simply takes the page
        {"goto B", {"A", "B"}},
        {"goto C", {"A", "B", "C"}},
        {"goto A", {"B", "C", "A"}},  // moved to the top, never twice
        {"replaceLast B", {"C", "B"}},
        {"pop", {"C"}},
        {"pop", {}},
        {"pop", {}},  // nothing to pop
        {"goto A", {"A"}},
        {"replaceStack C", {"C"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.op);
        const std::string op = s.op;
        // Picks the page class from the last letter of the step, so a step that names a page must
        // end in A, B or C. "pop" does not call it.
        auto type = [&]() -> std::type_index {
            char last = op.back();
            return last == 'A' ? typeid(PageA) : last == 'B' ? typeid(PageB) : typeid(PageC);
        };
        if (op == "pop")
            handler->PopMenu();
        else if (op.rfind("goto", 0) == 0)
            handler->GotoMenu(type());
        else if (op.rfind("replaceLast", 0) == 0)
            handler->GotoMenu(type(), false, true);
        else
            handler->GotoMenu(type(), true);
        Frames(1);
        // The second flag of GotoMenu clears the whole stack first; the third removes just the top
        // entry.
        EXPECT_EQ(Names(handler->m_menuStack), s.stack);
        // Only the top of the stack is enabled; the pages below it are closing.
        for (UIPage* p : handler->m_menus)
            EXPECT_EQ(p->IsEnabled(), p == handler->GetCurrMenu()) << p->GetGameObject()->Name();
    }
    EXPECT_TRUE(handler->IsCurrMenu(typeid(PageC)));
    EXPECT_FALSE(handler->IsCurrMenu(typeid(UIPage))) << "exact classes only";
    EXPECT_EQ(handler->GetUIPage<PageC>(), c);
    // A is still one of the handler's pages, but it is not open: the last step left C alone on the
    // stack.
    EXPECT_EQ(handler->GetUIPage<PageA>(), nullptr);
}

TEST_F(PageStackTest, GoingToTheTopPageAgainReopensIt) {
    handler->GotoMenu(typeid(PageA));
    Frames(30);
    ASSERT_GT(a->m_timer, 0.4f);
    ASSERT_GT(a->TransitionFactor(), 0.9f);
    const int enables = a->enables;
    // Opening the page that is already on top is not ignored: it is enabled once more and its
    // timer starts from zero, while the stack still holds it once.
    handler->GotoMenu(typeid(PageA));
    EXPECT_EQ(a->enables, enables + 1) << "its work on being enabled ran again";
    EXPECT_EQ(a->m_timer, 0.0f);
    EXPECT_TRUE(a->IsEnabled());
    EXPECT_EQ(Names(handler->m_menuStack), (Strings{"A"}));
}

TEST_F(PageStackTest, ClosingFadesOutThenHidesAndReopeningResumesTheFade) {
    handler->GotoMenu(typeid(PageA));
    Frames(40);
    EXPECT_NEAR(a->TransitionFactor(), 1.0f, 0.01f);
    EXPECT_NEAR(a->m_canvasGroup->Alpha(), a->TransitionFactor(), 1e-6f);
    a->Enable(false);
    EXPECT_TRUE(a->GetGameObject()->ActiveSelf()) << "disabling leaves it showing while it fades";
    // Five frames stop the fade partway, so the next check can tell a resumed fade from one that
    // starts over.
    Frames(5);
    const float midway = a->TransitionFactor();
    EXPECT_LT(midway, 0.9f);
    EXPECT_GT(midway, 0.05f);
    a->Enable(true);
    Frames(1);
    EXPECT_GT(a->TransitionFactor(), midway - 0.1f) << "fades in again from where it stood";
    a->Enable(false);
    // Long enough for the fade to finish; the object is switched off at its end, not when the page
    // is disabled.
    Frames(60);
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    EXPECT_LT(a->TransitionFactor(), 0.01f);
}

TEST_F(PageStackTest, DrawOrderCounterBringsEachPageToTheFront) {
    handler->GotoMenu(typeid(PageA));
    handler->GotoMenu(typeid(PageB));
    b->Enable(true);  // B and A both enabled, B in front
    a->Enable(true);
    EXPECT_GT(a->GetSortingOrder(), b->GetSortingOrder());
    // Enabling a page raises the handler's counter and gives the page the new value, so the page
    // enabled last holds the current count.
    EXPECT_EQ(a->GetSortingOrder(), handler->SortingOrder());
    EXPECT_EQ(Names(handler->ActivedMenus()), (Strings{"A", "B"})) << "front-most first";
    EXPECT_EQ(handler->m_lasMenu.Get(), a);

    // Fixed orders stay, unless the handler is asked by type.
    c->SetSortingOrder(UIPage::kFixedOrder);
    c->Enable(true);
    EXPECT_EQ(c->GetSortingOrder(), UIPage::kFixedOrder);
    // This flag protects the order when the page is opened through GotoMenu, but
    // UpdateSortingOrder() overrides it and gives the page the current count.
    b->m_dontChangeOrder = true;
    const int bOrder = b->GetSortingOrder();
    handler->GotoMenu(static_cast<UIPage*>(b));
    EXPECT_EQ(b->GetSortingOrder(), bOrder);
    handler->UpdateSortingOrder(typeid(PageB));
    EXPECT_EQ(b->GetSortingOrder(), handler->SortingOrder());
    EXPECT_EQ(UIPage::SortingOrderSort(a, a), 0);
}

TEST_F(PageStackTest, AModalPageBlocksTheTouchesOfThePagesBehindIt) {
    // The order of these calls sets the depth: A at the back, C in the middle, B in front. C
    // therefore blocks A but not B.
    a->Enable(true);
    c->Enable(true);  // modal, in front of A
    b->Enable(true);  // in front of the modal page
    EXPECT_TRUE(handler->HaveModalNode());
    EXPECT_TRUE(TakesTouches(b));
    EXPECT_TRUE(TakesTouches(c));
    EXPECT_FALSE(TakesTouches(a));
    c->Enable(false);
    EXPECT_TRUE(TakesTouches(a)) << "touches come back once the modal page closes";
    EXPECT_FALSE(handler->HaveModalNode());
    c->m_darkBG->SetRaycastTarget(false);
    EXPECT_FALSE(c->IsModalUI()) << "a backdrop that lets touches through is not modal";
}

TEST_F(PageStackTest, TheBackKeyReachesEveryFullyShownPageThatUsesItsHitTester) {
    // Both pages are open and neither is modal, so the flag set on B is what keeps the key from
    // it.
    a->Enable(true);
    b->Enable(true);
    b->m_dontUseRaycaster = true;
    Frames(2);
    PressBack();  // still fading in: nobody hears it
    EXPECT_TRUE(journal.lines.empty());
    Frames(40);
    PressBack();
    EXPECT_EQ(journal.lines, (Strings{"A:back"}));
}

TEST_F(PageStackTest, ButtonsReportOnlyToTheirPage) {
    a->Enable(true);
    engine::ui::Button* ok = a->GetGameObject()
                                 ->GetTransform()
                                 ->Find("OkButton")
                                 ->GetGameObject()
                                 ->GetComponent<engine::ui::Button>();
    // Counts calls to a listener added before the page takes over the button.
    // UpdateButtonOnClickedListenter(true) has to remove it, or a press would run both handlers.
    int layoutHandler = 0;
    ok->OnClick().AddListener([&] { ++layoutHandler; });
    a->UpdateButtonOnClickedListenter(true);
    ok->Press();
    EXPECT_EQ(layoutHandler, 0) << "the layout's own handler is gone";
    EXPECT_EQ(journal.lines, (Strings{"A:OkButton"}));
    EXPECT_TRUE(UIPage::IsName(ok, "OkButton"));
    EXPECT_FALSE(UIPage::IsName(ok, "okbutton"));
}

TEST_F(PageStackTest, DestroyedPagesAreDroppedBeforeTheListsAreUsed) {
    // Leaves the stack as A, B and then enables both pages, so A is in the stack and in the list
    // of enabled pages when it is destroyed.
    handler->GotoMenu(typeid(PageA));
    handler->GotoMenu(typeid(PageB));
    b->Enable(true);
    a->Enable(true);
    GameObject::Destroy(a->GetGameObject());
    // Popping B would normally reopen the page below it. That page is A, so the dead entry has to
    // be dropped before the new top is chosen.
    handler->PopMenu();  // B goes; A is gone: nothing left to reopen
    EXPECT_TRUE(handler->m_menuStack.empty());
    EXPECT_EQ(Names(handler->ActivedMenus()), Strings{});
    handler->GotoMenu(typeid(PageA));  // the handler no longer holds a live A
    Frames(1);
    EXPECT_EQ(handler->GetMenu(typeid(PageA)), nullptr);
}

TEST_F(PageStackTest, GotoByIndexShowsOnePageAloneOutsideTheStack) {
    handler->GotoMenu(typeid(PageA));
    // Three pages, so index 4 wraps to 4 % 3 = 1, which is B. Opening by index closes A and
    // empties the stack without putting B on it.
    handler->GotoMenu(4);  // wraps to B
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_TRUE(handler->m_menuStack.empty());
    // No frame runs before the check, so the pages are hidden at once instead of fading out.
    handler->HideAllMenus();
    for (UIPage* p : handler->m_menus)
        EXPECT_FALSE(p->GetGameObject()->ActiveSelf());
}

TEST_F(PageStackTest, DumpListsPagesEnabledAndStack) {
    handler->GotoMenu(typeid(PageA));
    handler->GotoMenu(typeid(PageC));
    // Opens A again without touching the stack, which puts it in front of the modal C, so it takes
    // touches.
    a->Enable(true);
    Frames(3);
    auto dump = handler->DumpState();
    ASSERT_EQ(dump["pages"].size(), 3u);
    EXPECT_EQ(dump["pages"][2]["page"], "C");
    EXPECT_EQ(dump["pages"][2]["modal"], true);
    EXPECT_EQ(dump["pages"][2]["enabled"], true);
    EXPECT_EQ(dump["pages"][1]["shown"], false);
    EXPECT_EQ(dump["pages"][0]["takesTouches"], true);
    // The two lists match here but run in different directions: this one is front-most first, and
    // the stack below it goes from bottom to top.
    EXPECT_EQ(dump["enabled"], nlohmann::ordered_json({"A", "C"}));
    EXPECT_EQ(dump["stack"], nlohmann::ordered_json({"A", "C"}));
}
