/*
 * Builds a small scene and reads it back as the "ui" section of the state dump. The page component
 * type and the extension are registered with UIDump, which is then installed, and StateDump::Build
 * later collects the section from the live objects. A frame is stepped after the last change to
 * the scene and before the dump. TestPage is an empty component whose type alone marks an object
 * as a page.
 */
#include <gtest/gtest.h>

#include "engine/runtime/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDump.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A page kind as the framework would mark one.
struct TestPage : Component {};

}  // namespace

// Nothing is added to the base, but the expected rectangles rely on its 720 x 1280 screen.
class UIDumpTest : public uitest::UiTest {};

// Buttons of active canvases with their pixel rectangles, interactable state and page; hidden canvases
// and buttons are left out; an extension adds its own keys to the section.
TEST_F(UIDumpTest, ListsTheButtonsOfActiveCanvasesWithTheirPage) {
    UIDump::MarkPageKind<TestPage>();
    // The extension gets the section itself and writes into it. The braces make a JSON array with
    // one string, which is why the check at the end reads element 0.
    UIDump::AddExtension("test", [](nlohmann::ordered_json& ui) { ui["pages"] = {"UIMessageBox"}; });
    UIDump::Install();
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    GameObject* page = UIFactory::CreateElement(canvas->GetGameObject(), "UIMessageBox", Vec2(0.5f),
                                                Vec2(0.0f), Vec2(720, 1280))
                           ->GetGameObject();
    page->AddComponent<TestPage>();
    Button* primary =
        UIFactory::CreateButton(page, "PrimaryButton", Vec2(0.0f), Vec2(100, 200), Vec2(300, 80), Vec4(1.0f));
    // The group sits on the button's own object, so it blocks this button and leaves the rest of
    // the page alone.
    primary->GetGameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    UIFactory::CreateButton(canvas->GetGameObject(), "Loose", Vec2(1.0f), Vec2(-60, -60), Vec2(100, 100),
                            Vec4(1.0f));
    Canvas* hidden = UIFactory::CreateCanvas("Hidden");
    UIFactory::CreateButton(hidden->GetGameObject(), "Unseen", Vec2(0.5f), Vec2(0.0f), Vec2(100, 100),
                            Vec4(1.0f));
    // Only the canvas is switched off. Its button must vanish from the list because of the parent,
    // not because of its own state.
    hidden->GetGameObject()->SetActive(false);
    Frames(1);

    nlohmann::ordered_json ui = StateDump::Build()["ui"];
    ASSERT_EQ(ui["buttons"].size(), 2u) << ui.dump();
    const auto& b = ui["buttons"][0];
    EXPECT_EQ(b["name"], "PrimaryButton");
    EXPECT_EQ(b["page"], "UIMessageBox");
    EXPECT_EQ(b["interactable"], false);
    // The four numbers are left, bottom, width and height. The left edge is -50 here, so
    // rectangles are not clipped to the screen.
    ASSERT_EQ(b["rect"].size(), 4u);
    // Anchored at the bottom-left corner with its centre 100, 200 from it.
    EXPECT_NEAR(b["rect"][0].get<float>(), 100 - 150, 0.5f) << b.dump();
    EXPECT_NEAR(b["rect"][1].get<float>(), 200 - 40, 0.5f) << b.dump();
    EXPECT_NEAR(b["rect"][2].get<float>(), 300, 0.5f);
    EXPECT_NEAR(b["rect"][3].get<float>(), 80, 0.5f);
    EXPECT_EQ(ui["buttons"][1]["name"], "Loose");
    // A button outside any page still has the key, with an empty string as its value.
    EXPECT_EQ(ui["buttons"][1]["page"], "");
    EXPECT_EQ(ui["buttons"][1]["interactable"], true);
    // Anchored at the top-right corner: the centre is at 720 - 60 = 660, and half the width of 100
    // puts the left edge at 610.
    EXPECT_NEAR(ui["buttons"][1]["rect"][0].get<float>(), 720 - 60 - 50, 0.5f);
    EXPECT_EQ(ui["pages"][0], "UIMessageBox");
}
