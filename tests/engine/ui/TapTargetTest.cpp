// Finding where a scripted tap on a named UI object lands: the front-most active, interactable one.

#include <optional>

#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TapTarget.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Each button sits on a canvas of its own, so the sorting order alone decides which is in front.
// The event system is needed for the test that sends taps through the input path.
class TapTargetTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // A 200 x 100 button centred at the screen point p on its own canvas, counting its clicks.
    Button* MakeButton(const std::string& name, Vec2 p, int sortingOrder, int* clicks) {
        Canvas* canvas = UIFactory::CreateCanvas("Canvas" + std::to_string(sortingOrder), sortingOrder);
        // The anchor at (0, 0) makes p an offset from the bottom-left corner of the screen.
        Button* b =
            UIFactory::CreateButton(canvas->GetGameObject(), name, Vec2(0.0f), p, Vec2(200, 100), Vec4(1.0f));
        // The listener keeps the caller's pointer, so the counter must outlive every click on the
        // button.
        b->OnClick().AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(TapTargetTest, TheFrontMostActiveInteractableObjectOfTheNameIsTapped) {
    int back = 0, front = 0, other = 0;
    MakeButton("OkButton", Vec2(200, 300), 0, &back);
    Button* frontButton = MakeButton("OkButton", Vec2(500, 900), 5, &front);
    // This one has the highest order but another name, so it must not win the search.
    MakeButton("CancelButton", Vec2(360, 640), 9, &other);
    Frames();

    std::optional<Vec2> p = FindTapPoint("OkButton");
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 500, 0.5f);
    EXPECT_NEAR(p->y, 900, 0.5f);

    // Hidden or not interactable: the one behind is next, then nothing.
    frontButton->SetInteractable(false);
    p = FindTapPoint("OkButton");
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 200, 0.5f);
    frontButton->SetInteractable(true);
    // Interactable was switched back on first, so only hiding can rule the front button out here.
    frontButton->GetGameObject()->SetActive(false);
    // If no point is found, the fallback of -1 fails the comparison instead of reading an empty
    // optional.
    EXPECT_NEAR(FindTapPoint("OkButton").value_or(Vec2(-1)).x, 200, 0.5f);
    // The front button is inactive, so the lookup by name has to yield the back one. The group
    // goes on its parent canvas, which shows that a block higher up counts too, though the
    // button's own flag stays on.
    GameObject::Find("OkButton")->Parent()->AddComponent<CanvasGroup>()->SetInteractable(false);
    EXPECT_FALSE(FindTapPoint("OkButton"));
    EXPECT_FALSE(FindTapPoint("NoSuchButton"));
    EXPECT_EQ(back + front + other, 0) << "finding a target presses nothing";
}

TEST_F(TapTargetTest, AScriptedTapClicksTheButtonThroughTheRealInputPath) {
    int clicks = 0;
    MakeButton("PlayButton", Vec2(360, 200), 0, &clicks);
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("2 tap PlayButton\n3 tap PlayButton\n", 1.0 / 60.0, error)) << error;
    // The script holds only the button's name, so the resolver must be set before Feed has to turn
    // it into a point.
    script.SetTapResolver(FindTapPoint);
    // Input for a frame is fed before the frame is stepped. The second tap comes in frame 3, the
    // last one, so its press and release must both take effect within that step for the count to
    // reach 2.
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_TRUE(script.Feed(frame, error)) << error;
        Frames();
    }
    EXPECT_EQ(clicks, 2);
}

}  // namespace
