/*
 * Tests the message box, the modal text pop-up and the pool of floating labels by building their
 * object trees in code, showing them and pressing their buttons. The fixture puts the two dialogs
 * and a calling page under one handler and wakes it once the tree is complete. Tests then advance
 * time with Frames() and read the pages' fields directly. Answers travel from a pressed button
 * through the box to the Caller, which stores them for comparison.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "framework/services/KRText.h"
#include "framework/services/theLocalizer.h"
#include "framework/ui/KRTextPopup.h"
#include "framework/ui/UIKRMessageBox.h"
#include "framework/ui/UITextPopupMenu.h"
#include "tests/framework/ui/PageFixture.h"

using namespace pagetest;
using engine::GameObject;
using engine::Vec3;
using KR::MB;
using KR::UIKRMessageBox;
using KR::UITextPopupMenu;
namespace ui = engine::ui;

namespace {

// The page that opens dialogs and hears their answers.
class Caller : public KR::UIPage {
  public:
    std::vector<std::pair<MB, std::string>> answers;
    void OnMessageReceiver(MB mbSent, const std::string& id) override { answers.emplace_back(mbSent, id); }
};

// Puts the KRText on the same object as the label it works with and returns the KRText. Only x and
// y of the position are used.
KR::KRText* TextLabel(GameObject* parent, const char* name, const Vec3& at = Vec3(0.0f)) {
    auto* label = ui::UIFactory::CreateLabel(parent, name, {0.5f, 0.5f}, {at.x, at.y}, {300, 60}, "", 30);
    return label->GetGameObject()->AddComponent<KR::KRText>();
}

// The caption child has to be called "Text", because Caption() looks it up by that name.
ui::Button* CaptionedButton(GameObject* parent, const char* name, float x, float y) {
    ui::Button* b =
        ui::UIFactory::CreateButton(parent, name, {0.5f, 0.5f}, {x, y}, {200, 80}, engine::Vec4(1.0f));
    TextLabel(b->GetGameObject(), "Text");
    return b;
}

}  // namespace

class DialogTest : public PageTest {
  protected:
    // Everything is built while the handler is inactive, and Wake() comes last so that the pages
    // start with their children in place. Nothing here fills in the dialogs' button and text
    // fields, so the child names are part of what the pages depend on.
    void SetUp() override {
        PageTest::SetUp();
        KR::theLocalizer::Initialize();
        MakeHandler();
        caller = AddPage<Caller>(m_handlerObj, "Caller");
        // Message box: a dark panel that is a button, a title, a message and three buttons.
        GameObject* box = m_handlerObj->CreateChild("UIMessageBox");
        box->AddComponent<ui::Canvas>()->SetOverrideSorting(true);
        box->AddComponent<ui::CanvasGroup>();
        box->AddComponent<KR::RadiusRaycaster>();
        ui::UIFactory::CreateButton(box, "DarkPanel", {0.5f, 0.5f}, {0, 0}, {720, 1280},
                                    engine::Vec4(0, 0, 0, 0.6f));
        TextLabel(box, "TitleText", {0, 200, 0});
        TextLabel(box, "MessageText", {0, 100, 0});
        CaptionedButton(box, "PrimaryButton", 0, -100);
        CaptionedButton(box, "SecondaryButton", -200, -200);
        CaptionedButton(box, "TertiaryButton", 200, -200);
        messageBox = box->AddComponent<UIKRMessageBox>();
        // Text pop-up with its rules panel.
        GameObject* pop = m_handlerObj->CreateChild("UITextPopup");
        pop->AddComponent<ui::Canvas>()->SetOverrideSorting(true);
        pop->AddComponent<ui::CanvasGroup>();
        pop->AddComponent<KR::RadiusRaycaster>();
        TextLabel(pop, "PopupText");
        CaptionedButton(pop, "GotItButton", 0, -100);
        CaptionedButton(pop, "OtherButton", 0, -300);
        pop->CreateChild("CrownRule");
        popup = pop->AddComponent<UITextPopupMenu>();
        Wake();
    }
    ui::Button* ButtonOf(KR::UIPage* page, const char* name) {
        return page->GetGameObject()->GetTransform()->Find(name)->GetGameObject()->GetComponent<ui::Button>();
    }
    // Reads the label that is drawn, not the KRText beside it, so the check covers what the player
    // would see.
    static std::string Caption(ui::RectTransform* button) {
        return button->GetTransform()->Find("Text")->GetGameObject()->GetComponent<ui::Label>()->Text();
    }
    Caller* caller = nullptr;
    UIKRMessageBox* messageBox = nullptr;
    UITextPopupMenu* popup = nullptr;
};

TEST_F(DialogTest, TheBoxLaysOutOneTwoOrThreeButtons) {
    EXPECT_EQ(UIKRMessageBox::instance(), messageBox);
    // Taken before the first ShowMessage, since the box moves these two buttons later.
    const Vec3 second = messageBox->m_vSecondaryOrgPos, third = messageBox->m_vTertiaryOrgPos;
    struct Case {
        MB primary, secondary, tertiary;
        bool shown[3];
    };
    // INVALID means no such button. The box is not closed between cases, so a case must also undo
    // the layout of the one before: the third centres the tertiary button, and the fourth needs it
    // back in its own place.
    const Case cases[] = {
        {MB::OK, MB::INVALID, MB::INVALID, {true, false, false}},
        {MB::YES, MB::NO, MB::INVALID, {true, true, false}},
        {MB::YES, MB::INVALID, MB::LATER, {true, false, true}},
        {MB::RATE, MB::LATER, MB::CANCEL, {true, true, true}},
        {MB::INVALID, MB::WATCH, MB::INVALID, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KR::MBName(c.secondary) + std::string("/") + KR::MBName(c.tertiary));
        // A fresh capture for this case, so a name logged by an earlier one cannot satisfy the
        // check below.
        engine::LogCapture log;
        messageBox->ShowMessage("Title", "Body", c.primary, c.secondary, c.tertiary, caller, "id");
        Frames(20);  // the layout holds while the page animates
        ui::RectTransform* buttons[3] = {messageBox->m_primaryButton, messageBox->m_secondaryButton,
                                         messageBox->m_tertiaryButton};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(buttons[i]->GetGameObject()->ActiveSelf(), c.shown[i]) << i;
        // True when exactly one of the two lower buttons is shown; that one moves to the midpoint.
        // With the fixture's positions of x -200 and 200, the midpoint is x 0. When both are shown
        // they keep their own places.
        const bool lone = c.shown[1] != c.shown[2];
        const Vec3 middle = (second + third) * 0.5f;
        if (c.shown[1]) {
            EXPECT_EQ(buttons[1]->GetTransform()->LocalPosition(), lone ? middle : second);
        }
        if (c.shown[2]) {
            EXPECT_EQ(buttons[2]->GetTransform()->LocalPosition(), lone ? middle : third);
        }
        if (c.secondary != MB::INVALID) {
            EXPECT_EQ(Caption(buttons[1]), KR::MBName(c.secondary)) << "localized caption";
        }
        EXPECT_EQ(messageBox->m_titleText->GetText(), "Title");
        EXPECT_EQ(messageBox->m_messageText->GetText(), "Body");
        // The primary kind is logged even when it is INVALID, as in the last case.
        EXPECT_TRUE(log.Contains(KR::MBName(c.primary)));
        EXPECT_GT(messageBox->GetSortingOrder(), caller->GetSortingOrder());
    }
}

TEST_F(DialogTest, EachButtonAnswersItsKindToTheReceiverThenTheBoxCloses) {
    struct Case {
        const char* button;
        MB primary;
        bool answers;
        MB expected;
    };
    // A tap on the dark panel stands for the primary button: it answers OK when the primary is OK,
    // and does nothing when there is no primary.
    const Case cases[] = {
        {"PrimaryButton", MB::OK, true, MB::OK},        {"SecondaryButton", MB::OK, true, MB::NO},
        {"TertiaryButton", MB::OK, true, MB::RETRY},    {"DarkPanel", MB::OK, true, MB::OK},
        {"DarkPanel", MB::INVALID, false, MB::INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        caller->answers.clear();
        messageBox->ShowMessage("Q", "?", c.primary, MB::NO, MB::RETRY, caller, "ask");
        // Gives the box half a second to finish opening before the press.
        Frames(30);
        ButtonOf(messageBox, c.button)->Press();
        if (c.answers) {
            // Exactly one answer, so a press must not be reported twice. The id passed to
            // ShowMessage comes back unchanged, which lets a receiver tell its questions apart.
            ASSERT_EQ(caller->answers.size(), 1u);
            EXPECT_EQ(caller->answers[0].first, c.expected);
            EXPECT_EQ(caller->answers[0].second, "ask");
            EXPECT_FALSE(messageBox->IsEnabled());
        } else {
            EXPECT_TRUE(caller->answers.empty());
            EXPECT_TRUE(messageBox->IsEnabled()) << "a backdrop tap does nothing without a first button";
        }
        // The last case leaves the box open, so it is closed here before the part without a
        // receiver.
        messageBox->Enable(false);
    }
    // Without a receiver it just closes.
    messageBox->ShowMessage("Q", "?", MB::OK, MB::INVALID, MB::INVALID, nullptr, "");
    Frames(30);
    ButtonOf(messageBox, "PrimaryButton")->Press();
    EXPECT_FALSE(messageBox->IsEnabled());
}

TEST_F(DialogTest, TheTextPopupIsModalAndOnlyGotItClosesItAndOpensTheNextPage) {
    EXPECT_EQ(UITextPopupMenu::instance(), popup);
    // Enabled before the pop-up so that it lies behind it and has touches to lose.
    caller->Enable(true);
    popup->ShowText("ADS NOT AVAILABLE!", "OK", caller);
    EXPECT_TRUE(popup->IsModalUI());
    EXPECT_FALSE(TakesTouches(caller)) << "the page behind takes no touches";
    EXPECT_EQ(popup->m_popupText->GetText(), "ADS NOT AVAILABLE!");
    EXPECT_EQ(popup->m_buttonText->GetText(), "OK");
    EXPECT_FALSE(popup->m_crownRule->ActiveSelf());
    // Closed by hand so that the later check proves the pop-up itself opened this page again.
    caller->Enable(false);
    Frames(30);
    ButtonOf(popup, "OtherButton")->Press();
    EXPECT_TRUE(popup->IsEnabled());
    ButtonOf(popup, "GotItButton")->Press();
    // No frame runs between the press and this check. An ordinary page stays active while it fades
    // out, so the pop-up has to hide its object directly.
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf()) << "gone at once, without fading";
    EXPECT_TRUE(caller->IsEnabled()) << "the next page opens";

    // Reuses the pop-up after ShowText, so the old message must be cleared and the caption set
    // back to its default. The null argument means there is no next page.
    popup->ShowCrownRule(nullptr);
    EXPECT_TRUE(popup->m_crownRule->ActiveSelf());
    EXPECT_EQ(popup->m_buttonText->GetText(), "GOT IT");
    EXPECT_EQ(popup->m_popupText->GetText(), "");
}

TEST_F(DialogTest, FloatingLabelsWaitRiseFadeAndReturnToThePool) {
    GameObject* poolObj = GameObject::Create("Pool");
    auto* pool = poolObj->AddComponent<KR::KRTextPopupHandler>();
    for (int i = 0; i < 2; ++i) {
        GameObject* labelObj = poolObj->CreateChild("Label" + std::to_string(i));
        labelObj->CreateChild("Text")->AddComponent<ui::RichLabel>();
        // The pool's list is filled by hand before the first frame, since the pool hides its
        // labels when it starts.
        pool->m_texts.emplace_back(labelObj->AddComponent<KR::KRTextPopup>());
    }
    Frames(1);
    EXPECT_FALSE(pool->m_texts[0]->GetGameObject()->ActiveSelf()) << "the pool starts hidden";
    EXPECT_EQ(KR::KRTextPopupHandler::I(), pool);

    KR::KRTextPopup* first = pool->ShowText({0, 1, 0}, "+25", {1, 0.8f, 0, 1}, 1.0f);
    EXPECT_EQ(first, pool->m_texts[0].Get());
    EXPECT_EQ(first->m_text->Text(), "+25");
    EXPECT_EQ(pool->GetText(), pool->m_texts[1].Get()) << "the next idle label";
    // A frame lasts 1/60 s here, so six frames make 0.1 s.
    Frames(6);
    EXPECT_NEAR(first->GetTransform()->LocalScale().x, 1.0f, 1e-5f) << "full size after 0.1 s";
    EXPECT_GT(first->GetTransform()->Position().y, 1.0f) << "rising";
    // One frame's worth of a one-second fade. Had the fade run through all six frames, the value
    // would be 0.9, so it starts only when the label has reached full size.
    EXPECT_FLOAT_EQ(first->m_text->Color().a, 1.0f - 1.0f / 60.0f);
    Frames(60);
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf()) << "faded out after about a second";

    KR::KRTextPopup* late = pool->GetText();
    // The last argument is the wait in seconds: 2 s is 120 frames. After 119 the timer has not
    // moved, and two frames later it has.
    late->ShowText({0, 0, 0}, "late", engine::Vec4(1.0f), 1.0f, 2.0f);
    Frames(119);
    EXPECT_EQ(late->m_stateTimer, 0.0f) << "still waiting";
    Frames(2);
    EXPECT_GT(late->m_stateTimer, 0.0f);
    Frames(60);
    EXPECT_FALSE(late->GetGameObject()->ActiveSelf());

    // An active object marks a label as busy. With both forced active the pool neither grows nor
    // returns null; it hands out the first label again.
    pool->m_texts[0]->GetGameObject()->SetActive(true);
    pool->m_texts[1]->GetGameObject()->SetActive(true);
    EXPECT_EQ(pool->GetText(), pool->m_texts[0].Get()) << "all busy: the first restarts";
}
