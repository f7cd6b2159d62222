// The event system with the default rectangle hit tester: which hit wins, and presses through the real
// input path (queued pointer events and engine frames).

#include <vector>

#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using Type = InputEvent::Type;

class HitTestTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = UIFactory::CreateCanvas("Canvas");
    }

    // The object of the best hit at a screen point, or none.
    static GameObject* Best(Vec2 p) {
        PointerEventData event;
        event.position = p;
        std::vector<RaycastResult> hits;
        EventSystem::RaycastAll(event, hits);
        return hits.empty() ? nullptr : hits.front().gameObject.Get();
    }

    Button* MakeButton(const std::string& name, Vec2 position, int* clicks) {
        Button* b = UIFactory::CreateButton(canvas->GetGameObject(), name, Vec2(0.0f), position,
                                            Vec2(200, 100), Vec4(0.2f, 0.6f, 0.9f, 1.0f));
        b->OnClick().AddListener([clicks] { ++*clicks; });
        return b;
    }

    Canvas* canvas = nullptr;
};

TEST_F(HitTestTest, TopmostGraphicThatTakesTouchesWins) {
    GameObject* root = canvas->GetGameObject();
    Image* back = UIFactory::CreateImage(root, "Back", Vec2(0.5f), Vec2(0.0f), Vec2(400, 400));
    Image* front = UIFactory::CreateImage(root, "Front", Vec2(0.5f), Vec2(0.0f), Vec2(100, 100));
    Vec2 centre(360, 640);
    EXPECT_EQ(Best(centre), front->GetGameObject());
    EXPECT_EQ(Best(centre + Vec2(120, 0)), back->GetGameObject());
    EXPECT_EQ(Best(Vec2(10, 10)), nullptr);

    // Not a touch target, or under a group that lets touches through: the one below gets it.
    front->SetRaycastTarget(false);
    EXPECT_EQ(Best(centre), back->GetGameObject());
    front->SetRaycastTarget(true);
    front->GetGameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(Best(centre), back->GetGameObject());
    // Inactive objects are not drawn and take nothing.
    back->GetGameObject()->SetActive(false);
    EXPECT_EQ(Best(centre), nullptr);
}

TEST_F(HitTestTest, HigherSortingOrderCanvasIsAskedFirst) {
    Image* low =
        UIFactory::CreateImage(canvas->GetGameObject(), "Low", Vec2(0.5f), Vec2(0.0f), Vec2(300, 300));
    Canvas* popup = UIFactory::CreateCanvas("Popup", 10);
    Image* high =
        UIFactory::CreateImage(popup->GetGameObject(), "High", Vec2(0.5f), Vec2(0.0f), Vec2(100, 100));
    EXPECT_EQ(Best(Vec2(360, 640)), high->GetGameObject());
    popup->SetSortingOrder(-5);
    EXPECT_EQ(Best(Vec2(360, 640)), low->GetGameObject());
    // Equal sorting orders: the canvas drawn later (later in the hierarchy) is on top.
    popup->SetSortingOrder(0);
    EXPECT_EQ(Best(Vec2(360, 640)), high->GetGameObject());
    popup->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(Best(Vec2(360, 640)), low->GetGameObject());
}

TEST_F(HitTestTest, PointerOverUiOnlyWhereAGraphicTakesTouches) {
    UIFactory::CreateImage(canvas->GetGameObject(), "Bar", Vec2(0.5f, 1.0f), Vec2(0, -50), Vec2(720, 100));
    EXPECT_TRUE(EventSystem::IsPointerOverUI(Vec2(100, 1250)));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(Vec2(100, 600)));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(Vec2(100, 1300)));  // off the screen
    Pointer(Type::PointerMove, 360, 1240);
    Frames();
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject());
}

TEST_F(HitTestTest, ButtonClicksThroughTheInputPath) {
    int clicks = 0;
    Button* button = MakeButton("Play", Vec2(360, 640), &clicks);
    Tap(360, 640);
    EXPECT_EQ(clicks, 1);
    // Press and release inside one frame count too.
    Pointer(Type::PointerDown, 300, 600);
    Pointer(Type::PointerUp, 300, 600);
    Frames();
    EXPECT_EQ(clicks, 2);
    // Released away from the button: no click.
    Pointer(Type::PointerDown, 360, 640);
    Frames();
    Pointer(Type::PointerUp, 360, 900);
    Frames();
    EXPECT_EQ(clicks, 2);
    // Not interactable, directly or through a group: no click.
    button->SetInteractable(false);
    Tap(360, 640);
    button->SetInteractable(true);
    canvas->GetGameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap(360, 640);
    EXPECT_EQ(clicks, 2);
}

TEST_F(HitTestTest, PressIsVisibleWhileHeld) {
    int clicks = 0;
    Button* button = MakeButton("Play", Vec2(360, 640), &clicks);
    Graphic* g = button->TargetGraphic();
    Pointer(Type::PointerDown, 360, 640);
    Frames();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(g->Tint(), button->Colors().pressedColor);
    EXPECT_LT(g->FeedbackScale(), 1.0f);
    Pointer(Type::PointerUp, 360, 640);
    Frames();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(g->Tint(), button->Colors().normalColor);
    EXPECT_EQ(g->FeedbackScale(), 1.0f);
    button->SetInteractable(false);
    EXPECT_EQ(g->Tint(), button->Colors().disabledColor);
}

TEST_F(HitTestTest, ClickHandlersCanAllBeRemoved) {
    int clicks = 0;
    Button* button = MakeButton("Play", Vec2(360, 640), &clicks);
    int other = button->OnClick().AddListener([&] { clicks += 10; });
    button->Press();
    EXPECT_EQ(clicks, 11);
    button->OnClick().RemoveListener(other);
    button->Press();
    EXPECT_EQ(clicks, 12);
    button->OnClick().RemoveAllListeners();
    Tap(360, 640);
    EXPECT_EQ(clicks, 12);
}

TEST_F(HitTestTest, HandlerThatDestroysItsButtonEndsTheClickCleanly) {
    int clicks = 0;
    Button* button = MakeButton("Close", Vec2(360, 640), &clicks);
    button->OnClick().AddListener([button] { GameObject::Destroy(button->GetGameObject()); });
    button->OnClick().AddListener([&] { ++clicks; });  // still runs: destruction waits for the frame's end
    Image* below =
        UIFactory::CreateImage(canvas->GetGameObject(), "Below", Vec2(0.5f), Vec2(0.0f), Vec2(400, 400));
    below->GetTransform()->SetAsFirstSibling();
    Pointer(Type::PointerDown, 360, 640);
    Pointer(Type::PointerUp, 360, 640);
    Frames();
    EXPECT_EQ(clicks, 2);
    // Gone at once for touches, though removed only at the frame's end.
    GameObject* pending =
        UIFactory::CreateImage(canvas->GetGameObject(), "Pending", Vec2(0.5f), Vec2(0.0f), Vec2(100, 100))
            ->GetGameObject();
    EXPECT_EQ(Best(Vec2(360, 640)), pending);
    GameObject::Destroy(pending);
    EXPECT_EQ(Best(Vec2(360, 640)), below->GetGameObject());
    Frames();
    Tap(360, 640);
    EXPECT_EQ(clicks, 2);
}

TEST_F(HitTestTest, ChildGraphicPassesThePressToItsButton) {
    int clicks = 0;
    Button* button = MakeButton("Offer", Vec2(360, 640), &clicks);
    // A caption or icon inside the button that takes touches itself.
    UIFactory::CreateImage(button->GetGameObject(), "Icon", Vec2(0.5f), Vec2(0.0f), Vec2(40, 40));
    Tap(360, 640);
    EXPECT_EQ(clicks, 1);

    // A touch area that is no button: handlers bound to pointer events.
    Image* area = UIFactory::CreateImage(canvas->GetGameObject(), "Area", Vec2(0.5f, 0.0f), Vec2(0, 100),
                                         Vec2(720, 200));
    auto* trigger = area->GetGameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->OnPointerDownHandlers().push_back(
        [&](PointerEventData& e) { seen.push_back("down " + std::to_string(int(e.position.x))); });
    trigger->OnPointerUpHandlers().push_back([&](PointerEventData&) { seen.push_back("up"); });
    Tap(100, 100);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 100", "up"}));
}

TEST_F(HitTestTest, GroupsFadeAndSwitchTheirSubtree) {
    GameObject* panel =
        UIFactory::CreateElement(canvas->GetGameObject(), "Panel", Vec2(0.5f), Vec2(0.0f), Vec2(400, 400))
            ->GetGameObject();
    int clicks = 0;
    Button* button =
        UIFactory::CreateButton(panel, "Ok", Vec2(0.5f), Vec2(0.0f), Vec2(200, 100), Vec4(1, 1, 1, 0.8f));
    button->OnClick().AddListener([&] { ++clicks; });
    auto* outer = canvas->GetGameObject()->AddComponent<CanvasGroup>();
    auto* inner = panel->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    Graphic* g = button->TargetGraphic();
    EXPECT_FLOAT_EQ(g->DrawColor().a, 0.8f * 0.25f);
    inner->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(g->DrawColor().a, 0.8f * 0.5f);
    inner->SetEnabled(false);  // a disabled group does nothing
    EXPECT_FLOAT_EQ(g->DrawColor().a, 0.8f * 0.5f);
    EXPECT_TRUE(button->IsInteractable());
    outer->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    // An enabled inner group that ignores its parents shields the button from the outer switch.
    inner->SetEnabled(true);
    EXPECT_TRUE(button->IsInteractable());
    Tap(360, 640);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTestTest, CanvasesBringOneEventSystemWhenTheSceneHasNone) {
    Engine::Reset(1);
    SceneManager::Register("TwoCanvases", [](Scene&) {
        UIFactory::CreateCanvas("Hud");
        UIFactory::CreateCanvas("Popup", 5);
    });
    SceneManager::LoadScene("TwoCanvases");
    Frames();
    EXPECT_EQ(GameObject::FindObjectsOfType<EventSystem>().size(), 1u);
    UIFactory::CreateCanvas("Later");
    EXPECT_EQ(GameObject::FindObjectsOfType<EventSystem>().size(), 1u);
    EXPECT_NE(EventSystem::Current(), nullptr);
}

TEST_F(HitTestTest, ClonedTemplateTakesTouchesWithItsOwnControls) {
    // A pop-up template: a detached canvas with a button, cloned twice (as UI templates are).
    std::unique_ptr<GameObject> popup = GameObject::CreateDetached("Popup");
    popup->AddComponent<RectTransform>();
    popup->AddComponent<Canvas>()->SetSortingOrder(3);
    popup->AddComponent<GraphicRaycaster>();
    Image* image = UIFactory::CreateImage(popup.get(), "Close", Vec2(0.5f), Vec2(0.0f), Vec2(200, 100));
    auto* button = image->GetGameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);

    GameObject* first = GameObject::Instantiate(popup.get());
    GameObject* second = GameObject::Instantiate(popup.get());
    Button* firstButton = first->GetComponentInChildren<Button>();
    Button* secondButton = second->GetComponentInChildren<Button>();
    ASSERT_TRUE(firstButton && secondButton);
    EXPECT_EQ(firstButton->TargetGraphic()->GetGameObject()->Parent(), first);
    int firstClicks = 0, secondClicks = 0;
    firstButton->OnClick().AddListener([&] { ++firstClicks; });
    secondButton->OnClick().AddListener([&] { ++secondClicks; });
    // Both pop-ups cover the same spot; the later one draws on top and takes the tap.
    Tap(360, 640);
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(secondClicks, 1);
    second->SetActive(false);
    Tap(360, 640);
    EXPECT_EQ(firstClicks, 1);
    // The template itself never takes part.
    EXPECT_EQ(image->GetCanvas(), nullptr);
}

TEST_F(HitTestTest, NestedCanvasKeepsItsOwnGraphicsAndOrder) {
    Image* back =
        UIFactory::CreateImage(canvas->GetGameObject(), "Back", Vec2(0.5f), Vec2(0.0f), Vec2(400, 400));
    GameObject* inner =
        UIFactory::CreateElement(canvas->GetGameObject(), "Inner", Vec2(0.5f), Vec2(0.0f), Vec2(400, 400))
            ->GetGameObject();
    auto* nested = inner->AddComponent<Canvas>();
    inner->AddComponent<GraphicRaycaster>();
    Image* badge = UIFactory::CreateImage(inner, "Badge", Vec2(0.5f), Vec2(0.0f), Vec2(100, 100));
    Image* cover =
        UIFactory::CreateImage(canvas->GetGameObject(), "Cover", Vec2(0.5f), Vec2(0.0f), Vec2(100, 100));
    canvas->UpdateLayout();
    nested->UpdateLayout();
    EXPECT_EQ(badge->GetCanvas(), nested);
    EXPECT_EQ(back->GetCanvas(), canvas);
    EXPECT_EQ(badge->Depth(), 0);
    EXPECT_EQ(cover->Depth(), 1);  // the nested canvas's graphics are not counted in its parent's order
    EXPECT_EQ(nested->SortingOrder(), canvas->SortingOrder());
    // Overriding the sorting order puts the nested canvas above its parent's graphics.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(1);
    EXPECT_EQ(Best(Vec2(360, 640)), badge->GetGameObject());
    nested->SetSortingOrder(-1);
    EXPECT_EQ(Best(Vec2(360, 640)), cover->GetGameObject());
}

}  // namespace
