/*
 * Checks the slide-in movers, the variant menu manager and the small layout helpers by their
 * results after a number of frames. A mover takes its hidden place from a child named markerOut
 * and travels between that place and its own position, driven either by its page or by itself. The
 * manager test follows one handler from listing its pages through its menu stack to its
 * destruction. Objects are set up before the first frame or activation, because the components
 * read their children and settings from then on.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "framework/ui/UIHandlerB.h"
#include "framework/ui/UILayout.h"
#include "tests/framework/ui/PageFixture.h"

using namespace pagetest;
using engine::GameObject;
using engine::Vec3;
namespace ui = engine::ui;

class SlideAndLayoutTest : public PageTest {};

TEST_F(SlideAndLayoutTest, APagesSlideMoversComeInFromTheirMarkerAndOnlyWithOne) {
    MakeHandler();
    PageA* page = AddPage<PageA>(m_handlerObj, "A");
    GameObject* withMarker = page->GetGameObject()->CreateChild("Panel");
    withMarker->GetTransform()->SetLocalPosition({0, 100, 0});
    // The marker is placed relative to the panel: 100 - 800 gives the hidden y of -700, and the
    // factor 0.5 in m_dir brings it to -350.
    withMarker->CreateChild("markerOut")->GetTransform()->SetLocalPosition({0, -800, 0});
    auto* sliding = withMarker->AddComponent<KR::UIMovHelper>();
    sliding->m_dir = {1, 0.5f, 1};  // the page may scale the hidden place per axis
    GameObject* plain = page->GetGameObject()->CreateChild("Badge");
    plain->GetTransform()->SetLocalPosition({50, 50, 0});
    plain->AddComponent<KR::UIMovHelper>();
    Wake();
    page->Enable(true);  // the page's parts wake when it is first shown
    // The mover without a marker is listed too; it just never moves.
    ASSERT_EQ(page->m_moveUIs.size(), 2u);
    EXPECT_EQ(sliding->m_vOrgHidePosition, Vec3(0, -700, 0));
    EXPECT_EQ(sliding->GetOrgHidePosition(), Vec3(0, -350, 0));
    EXPECT_EQ(withMarker->GetTransform()->LocalPosition(), Vec3(0, -350, 0)) << "starts at the hidden place";
    Frames(5);
    const float y = withMarker->GetTransform()->LocalPosition().y;
    EXPECT_GT(y, -350.0f);
    EXPECT_LT(y, 100.0f);
    Frames(150);
    EXPECT_NEAR(withMarker->GetTransform()->LocalPosition().y, 100.0f, 0.01f);
    EXPECT_EQ(plain->GetTransform()->LocalPosition(), Vec3(50, 50, 0)) << "no marker, no movement";
    page->Enable(false);
    Frames(3);
    EXPECT_LT(withMarker->GetTransform()->LocalPosition().y, 100.0f) << "slides out as the page closes";
}

TEST_F(SlideAndLayoutTest, TheSelfDrivenMoverSlidesInFromItsMarkerWhenFirstShown) {
    GameObject* o = GameObject::Create("Tip");
    // Kept inactive until the marker and the mover are both in place, so that the first activation
    // finds them.
    o->SetActive(false);
    o->CreateChild("markerOut")->GetTransform()->SetLocalPosition({300, 0, 0});
    auto* mov = o->AddComponent<KR::UIMovHelper2>();
    o->SetActive(true);
    Frames(1);
    // One frame in, the object is still near the hidden x of 300, on its way to its own place at
    // 0.
    EXPECT_GT(o->GetTransform()->LocalPosition().x, 200.0f);
    Frames(150);
    EXPECT_NEAR(o->GetTransform()->LocalPosition().x, 0.0f, 0.01f);
    mov->Show(false);
    Frames(150);
    EXPECT_NEAR(o->GetTransform()->LocalPosition().x, 300.0f, 0.01f);
}

TEST_F(SlideAndLayoutTest, TheVariantManagerSharesItsCounterAndPopsWithoutBringingForward) {
    engine::ui::UIFactory::CreateCanvas("Screen");
    GameObject* root = GameObject::Create("B");
    // Inactive while the pages are added, so that the handler finds both when it starts. Their
    // order as children gives the index: A is 0 and P is 1.
    root->SetActive(false);
    auto* b = root->AddComponent<KR::UIHandlerB>();
    PageA* a = AddPage<PageA>(root, "A");
    PageB* p = AddPage<PageB>(root, "P");
    root->SetActive(true);
    Frames(1);
    EXPECT_EQ(KR::UIHandlerB::I(), b);
    ASSERT_EQ(b->m_menus.size(), 2u) << "listed from the children before the first frame";
    EXPECT_EQ(p->GetIndex(), 1);
    b->UpdateSortingOrder(typeid(PageB));
    // The page receives the current value of the shared static counter.
    EXPECT_EQ(p->GetSortingOrder(), KR::UIHandlerB::SortingOrder());
    b->GotoMenu(typeid(PageA));
    b->GotoMenu(typeid(PageB));
    // Read after the second page has opened over it, so a pop that brought A forward would change
    // the number.
    const int aOrder = a->GetSortingOrder();
    b->PopMenu();
    EXPECT_TRUE(a->IsEnabled());
    EXPECT_EQ(a->GetSortingOrder(), aOrder) << "no bring-to-front on pop";
    b->HideAllMenus();
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    // The pop left only A on the stack, and hiding it switches off its object without removing
    // that entry.
    EXPECT_EQ(b->m_menuStack.size(), 1u) << "hiding leaves the stack alone";

    // Held through a Ref, which tests false once its object is gone; a plain pointer could not
    // show that.
    engine::Ref<GameObject> second = GameObject::Create("B2");
    second->AddComponent<KR::UIHandlerB>();
    Frames(1);
    EXPECT_FALSE(second) << "a second handler removes itself";
    GameObject::Destroy(root);
    Frames(1);
    EXPECT_EQ(KR::UIHandlerB::I(), nullptr);
}

TEST_F(SlideAndLayoutTest, LayoutHelpersResizeSliceAndScale) {
    ui::Canvas* canvas = ui::UIFactory::CreateCanvas("Layout");
    GameObject* root = canvas->GetGameObject();
    ui::RectTransform* holder =
        ui::UIFactory::CreateElement(root, "Holder", {0.5f, 0.5f}, {0, 0}, {900, 100});
    ui::RectTransform* list = ui::UIFactory::CreateElement(root, "List", {0.5f, 0.5f}, {0, 0}, {10, 80});
    auto* resize = list->GetGameObject()->AddComponent<KR::UIListAutoResize>();
    resize->m_holderList = holder;
    resize->m_fItemSize = 200;
    resize->m_fExtra = 20;
    Frames(1);
    // Only the width is driven, from the created 10 to 720; the height of 80 stays as it was.
    EXPECT_FLOAT_EQ(list->Rect().Width(), 720.0f);
    EXPECT_FLOAT_EQ(list->Rect().Height(), 80.0f);
    holder->SetSize({300, 100});
    Frames(1);
    // The minimum wins even over the holder: the list ends up 450 wide in a holder of 300.
    EXPECT_FLOAT_EQ(list->Rect().Width(), 450.0f) << "never below the minimum";

    auto texture = std::make_shared<engine::Texture2D>(64, 64);
    ui::Image* image = ui::UIFactory::CreateImage(root, "Panel", {0.5f, 0.5f}, {0, 0}, {300, 300},
                                                  engine::Vec4(1.0f), ui::Sprite::FromTexture(texture));
    image->GetGameObject()->AddComponent<KR::UIScalable>()->m_border = {10, 12, 14, 16};
    Frames(1);
    EXPECT_EQ(image->GetSprite()->Border(), engine::Vec4(10, 12, 14, 16));
    // Compares the pointers: the sprite gets its border while still using the very same texture
    // object.
    EXPECT_EQ(image->GetSprite()->Texture(), texture);

    GameObject* item = root->CreateChild("Item");
    item->GetTransform()->SetLocalScale({2, 2, 2});
    auto* snap = item->AddComponent<KR::UISnapItem>();
    snap->m_scaleFactor = 1.5f;
    snap->m_isCurrItem = true;
    Frames(30);
    // The factor multiplies the scale the item started with, 2 x 1.5 = 3 on each axis, instead of
    // replacing it.
    EXPECT_EQ(item->GetTransform()->LocalScale(), Vec3(3, 3, 3));
    // 30 frames of 1/60 s make half a second.
    EXPECT_NEAR(snap->GetTimeSinceSelected(), 0.5f, 1e-4f);
    snap->m_isCurrItem = false;
    Frames(1);
    // A single frame without the selection clears the time completely, so a later selection counts
    // from zero.
    EXPECT_EQ(snap->GetTimeSinceSelected(), 0.0f);
}
