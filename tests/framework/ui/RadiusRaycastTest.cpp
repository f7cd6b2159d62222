// Touches near controls: margins, the order of preferences between candidates of one canvas and of
// several canvases, modal blocking, and the handler answering for all page canvases.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "framework/ui/RadiusRaycastHandler.h"
#include "framework/ui/RadiusRaycaster.h"
#include "framework/ui/RadiusTouchUI.h"

namespace {

using namespace engine;
using namespace engine::ui;
using KR::RadiusRaycaster;
using KR::RadiusRaycastHandler;
using KR::RadiusTouchUI;
using Priority = KR::RadiusTouchUI::Priority;

class RadiusRaycastTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Engine::Reset(1);
        Screen::SetSize(720, 1280);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        handler = GameObject::Create("RadiusRaycastHandler")->AddComponent<RadiusRaycastHandler>();
        page = Page("Page", 0);
    }
    void TearDown() override { Engine::Reset(1); }

    // A page canvas with its radius hit tester.
    static RadiusRaycaster* Page(const std::string& name, int sortingOrder) {
        Canvas* canvas = UIFactory::CreateCanvas(name, sortingOrder, false);
        return canvas->GetGameObject()->AddComponent<RadiusRaycaster>();
    }
    // A 100 x 40 control centred at a screen point, with or without its own touch component.
    static Image* Control(RadiusRaycaster* on, const std::string& name, Vec2 centre, bool touch = true,
                          Priority priority = Priority::Normal, Vec2 size = Vec2(100, 40)) {
        Image* image = UIFactory::CreateImage(on->GetGameObject(), name, Vec2(0.0f), centre, size);
        if (touch)
            image->GetGameObject()->AddComponent<RadiusTouchUI>()->m_priority = priority;
        return image;
    }
    static std::vector<RaycastResult> Hits(Vec2 p) {
        PointerEventData event;
        event.position = p;
        std::vector<RaycastResult> hits;
        EventSystem::RaycastAll(event, hits);
        return hits;
    }
    static std::string Best(Vec2 p) {
        auto hits = Hits(p);
        return hits.empty() ? "none" : hits.front().gameObject->Name();
    }

    RadiusRaycastHandler* handler = nullptr;
    RadiusRaycaster* page = nullptr;
};

TEST_F(RadiusRaycastTest, MarginsTakeTouchesBesideTheControl) {
    Control(page, "WithTouch", Vec2(360, 640));              // spans x 310..410
    Control(page, "Plain", Vec2(360, 300), false);           // spans x 310..410
    EXPECT_EQ(Best(Vec2(280, 640)), "WithTouch");            // 30 left of its left edge
    EXPECT_EQ(Best(Vec2(360, 640 + 20 + 34)), "WithTouch");  // 34 above
    EXPECT_EQ(Best(Vec2(270, 640)), "none");                 // 40 left: beyond the 35 margin
    EXPECT_EQ(Best(Vec2(280, 300)), "none");                 // no component, no global margin
    EXPECT_EQ(Best(Vec2(320, 300)), "Plain");
    // The global margin reaches every control of the canvas.
    page->m_globalRadiusOverload = true;
    EXPECT_EQ(Best(Vec2(302, 300)), "Plain");
    EXPECT_EQ(Best(Vec2(298, 300)), "none");
}

TEST_F(RadiusRaycastTest, OwnMarginsAndInnerBorder) {
    Image* c = Control(page, "Control", Vec2(360, 640));
    auto* touch = c->GetGameObject()->GetComponent<RadiusTouchUI>();
    touch->m_touchRadiusLeft = 5;
    touch->m_touchRadiusRight = 50;
    EXPECT_EQ(Best(Vec2(303, 640)), "none");
    EXPECT_EQ(Best(Vec2(455, 640)), "Control");
    // Off its own margins: the hit tester's global ones (10) apply.
    touch->m_overloadGlobalTouchRadius = false;
    EXPECT_EQ(Best(Vec2(303, 640)), "Control");
    EXPECT_EQ(Best(Vec2(455, 640)), "none");
    // An inner border of -20 on the left moves the effective left edge to 330 (margins still 10).
    touch->m_useInnerBorderOffset = true;
    touch->m_innerBorderOffsetLeft = -20;
    EXPECT_EQ(Best(Vec2(315, 640)), "none");
    EXPECT_EQ(Best(Vec2(322, 640)), "Control");
    float d = 0;
    EXPECT_FALSE(RadiusRaycaster::IsWithin(c, nullptr, Vec2(322, 640), *page, d));
    EXPECT_FLOAT_EQ(d, 64.0f);
    EXPECT_FALSE(RadiusRaycaster::IsWithin(nullptr, nullptr, Vec2(322, 640), *page, d));
    EXPECT_FLOAT_EQ(d, 1000000.0f);
}

TEST_F(RadiusRaycastTest, CandidatesOfOneCanvasInTheirOrderOfPreference) {
    struct Case {
        const char* what;
        Vec2 aCentre;
        bool aTouch;
        Priority aPriority;
        Vec2 bCentre;  // B is the later sibling: the greater depth
        bool bTouch;
        Priority bPriority;
        Vec2 pointer;
        const char* winner;
    };
    const Priority N = Priority::Normal;
    const Case cases[] = {
        {"inside neither, A nearer", {300, 640}, true, N, {420, 640}, true, N, {357, 640}, "A"},
        {"inside neither, B nearer", {300, 640}, true, N, {420, 640}, true, N, {363, 640}, "B"},
        {"inside A only, B drawn above", {360, 640}, true, N, {360, 690}, true, N, {360, 650}, "A"},
        {"inside both, greater depth", {360, 640}, true, N, {380, 640}, true, N, {360, 640}, "B"},
        {"High beats Normal whatever the geometry",
         {360, 640},
         true,
         N,
         {360, 690},
         true,
         Priority::High,
         {360, 640},
         "B"},
        {"Low loses to a control without one",
         {360, 640},
         false,
         N,
         {360, 640},
         true,
         Priority::Low,
         {360, 640},
         "A"},
        {"Normal outside its rectangle loses to the plain one",
         {360, 640},
         false,
         N,
         {360, 675},
         true,
         N,
         {360, 652},
         "A"},
        {"Normal inside: depth decides", {360, 640}, false, N, {360, 650}, true, N, {360, 645}, "B"},
    };
    for (const Case& c : cases) {
        Engine::Reset(1);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject::Create("Handler")->AddComponent<RadiusRaycastHandler>();
        RadiusRaycaster* p = Page("Page", 0);
        Control(p, "A", c.aCentre, c.aTouch, c.aPriority);
        Control(p, "B", c.bCentre, c.bTouch, c.bPriority);
        EXPECT_EQ(Best(c.pointer), c.winner) << c.what;
    }
}

TEST_F(RadiusRaycastTest, PointerOnAControlsCentreLineMeasuresItsRealDistance) {
    // A is 30 to the right of the pointer, which lies exactly on A's horizontal centre line.
    Control(page, "A", Vec2(360, 640));
    Control(page, "B", Vec2(250, 695));  // spans x 200..300, y 675..715: 35 away
    EXPECT_EQ(Best(Vec2(280, 640)), "A");
    struct Case {
        Vec2 p;
        float squared;
    };
    const UIRect r{Vec2(-50, -20), Vec2(50, 20)};
    const Case cases[] = {{{0, 0}, 0},    {{-80, 0}, 900}, {{0, 30}, 100},   {{80, -30}, 900 + 100},
                          {{-50, 20}, 0}, {{49, -19}, 0},  {{0, -60}, 1600}, {{-60, 25}, 100 + 25}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RadiusRaycaster::SquaredDistance(r, c.p), c.squared) << c.p.x << "," << c.p.y;
}

TEST_F(RadiusRaycastTest, BetweenCanvasesContainmentThenSortingOrderDecides) {
    RadiusRaycaster* popup = Page("Popup", 5);
    Control(page, "Under", Vec2(360, 640));
    Control(popup, "OverNearby", Vec2(360, 690));  // y 670..710: the pointer at 650 is in its margin only
    EXPECT_EQ(Best(Vec2(360, 650)), "Under");
    Control(popup, "Over", Vec2(360, 645));
    EXPECT_EQ(Best(Vec2(360, 650)), "Over");
    // Exactly one hit, whatever the number of canvases that offer one.
    EXPECT_EQ(Hits(Vec2(360, 650)).size(), 1u);
}

TEST_F(RadiusRaycastTest, SwitchedOffHitTesterOffersNothing) {
    RadiusRaycaster* modal = Page("Modal", 10);
    Control(page, "Behind", Vec2(360, 300));
    Control(modal, "Dialog", Vec2(360, 640));
    EXPECT_EQ(Best(Vec2(360, 300)), "Behind");
    page->SetEnabled(false);  // what the page stack does to pages behind a modal one
    EXPECT_EQ(Best(Vec2(360, 300)), "none");
    EXPECT_EQ(Best(Vec2(360, 640)), "Dialog");
    page->SetEnabled(true);
    EXPECT_EQ(Best(Vec2(360, 300)), "Behind");
    // Off the screen nothing is hit.
    Control(page, "Edge", Vec2(20, 640));
    EXPECT_EQ(Best(Vec2(-5, 640)), "none");
}

TEST_F(RadiusRaycastTest, HandlerAnswersForAllAndReusesItsResults) {
    Control(page, "A", Vec2(360, 640));
    // The page hit testers never answer the event system while the handler exists.
    PointerEventData event;
    event.position = Vec2(360, 640);
    std::vector<RaycastResult> direct;
    page->Raycast(event, direct);
    EXPECT_TRUE(direct.empty());
    std::vector<RaycastResult> hits = Hits(Vec2(360, 640));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].module.Get(), static_cast<BaseRaycaster*>(page));
    EXPECT_EQ(hits[0].depth, 0);
    EXPECT_EQ(hits[0].distance, 0.0f);
    for (int i = 0; i < 200; ++i)
        Hits(Vec2(float(i % 720), 640));
    EXPECT_EQ(handler->ResultsMade(), RadiusRaycastHandler::kPoolSize);
    EXPECT_EQ(handler->PoolCount(), RadiusRaycastHandler::kPoolSize);

    // Without a handler, each page hit tester answers for itself when asked.
    GameObject::Destroy(handler->GetGameObject());
    Engine::Step(1.0 / 60.0);
    EXPECT_EQ(RadiusRaycastHandler::I(), nullptr);
    page->Raycast(event, direct);
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0].gameObject->Name(), "A");
}

TEST_F(RadiusRaycastTest, HitTesterEnabledBeforeTheHandlerIsNotAdded) {
    Engine::Reset(1);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    RadiusRaycaster* early = Page("Early", 0);
    Control(early, "A", Vec2(360, 640));
    auto* h = GameObject::Create("Handler")->AddComponent<RadiusRaycastHandler>();
    EXPECT_TRUE(h->EnabledList().empty());
    EXPECT_EQ(Best(Vec2(360, 640)), "none");
    // Switched off and on again (as the page stack does), it joins.
    early->SetEnabled(false);
    early->SetEnabled(true);
    EXPECT_EQ(Best(Vec2(360, 640)), "A");
}

TEST_F(RadiusRaycastTest, ButtonTakesATapInItsMarginThroughTheInputPath) {
    Image* image = Control(page, "Play", Vec2(360, 640));
    int clicks = 0;
    image->GetGameObject()->AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });
    for (auto type : {InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
        InputEvent e;
        e.type = type;
        e.x = 280;  // 30 left of the button
        e.y = 640;
        Input::QueueEvent(e);
        Engine::Step(1.0 / 60.0);
    }
    EXPECT_EQ(clicks, 1);
}

TEST_F(RadiusRaycastTest, CameraCanvasHitsCarryTheirDistanceAndCanBeBlocked) {
    GameObject* eye = GameObject::Create("Camera");
    auto* camera = eye->AddComponent<Camera>();
    RadiusRaycaster* world = Page("CameraPage", 0);
    Canvas* c = world->canvas();
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(camera);
    c->SetPlaneDistance(8.0f);
    EXPECT_EQ(world->EventCamera(), camera);
    page->SetEnabled(false);
    Control(world, "Far", Vec2(360, 640));
    auto hits = Hits(Vec2(360, 640));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 8.0f, 1e-4f);
    // A box in front of the canvas blocks the touch once the hit tester looks for 3D objects.
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetPosition(Vec3(0, 0, 4));
    wall->AddComponent<BoxCollider>();
    EXPECT_EQ(Best(Vec2(360, 640)), "Far");
    world->blockingObjects = BlockingObjects::ThreeD;
    EXPECT_EQ(Best(Vec2(360, 640)), "none");
    world->blockingObjects = BlockingObjects::TwoD;  // there are no 2D physics objects to block
    EXPECT_EQ(Best(Vec2(360, 640)), "Far");
    // A control turned away from the camera is skipped unless reversed controls are allowed.
    world->blockingObjects = BlockingObjects::None;
    Canvas::FindFor(world)->GetGameObject()->GetTransform()->Find("Far")->SetLocalEulerAngles(
        Vec3(0, 180, 0));
    EXPECT_EQ(Best(Vec2(360, 640)), "none");
    world->ignoreReversedGraphics = false;
    EXPECT_EQ(Best(Vec2(360, 640)), "Far");
}

}  // namespace
