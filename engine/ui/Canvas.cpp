/*
 * Fits UI canvases to the screen, numbers their graphics for drawing and hit testing, and tracks
 * which canvases are enabled. UpdateAllForDrawing runs UpdateLayout on each enabled canvas, which
 * sizes a root canvas first and then walks its elements to sync layout and hand out depths; after
 * that it sorts the canvases into drawing order. A graphic's m_canvas and its canvas's m_graphics
 * are two sides of one link, so they change only through Register and Unregister.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRenderer.h"

namespace engine::ui {

namespace {

// Raw pointers in enabling order. OnEnable adds a canvas and OnDisable, which OnDestroy also runs,
// takes it out, so no entry outlives its canvas.
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Pre-order walk of the canvas's own elements: nested canvases are left to themselves.
template <class Visit>
void WalkOwnElements(GameObject* object, bool isRoot, Visit& visit) {
    // Objects destroyed this frame are neither drawn nor touched, though they go only at its end.
    if (!object->ActiveSelf() || object->IsDestroyed())
        return;
    // The starting object carries the walking canvas itself, so without isRoot the walk would end
    // at once.
    if (!isRoot && object->GetComponent<Canvas>())
        return;
    // Parents come before their children, so a child gets a higher depth than its parent and syncs
    // its layout after it.
    visit(object);
    for (int i = 0; i < object->ChildCount(); ++i)
        WalkOwnElements(object->GetChild(i), false, visit);
}

}  // namespace

// Only the authored settings are copied. The graphics stay with the source, because their m_canvas
// still points there.
Canvas& Canvas::operator=(const Canvas& other) {
    Component::operator=(other);
    m_renderMode = other.m_renderMode;
    m_worldCamera = other.m_worldCamera;
    m_planeDistance = other.m_planeDistance;
    m_overrideSorting = other.m_overrideSorting;
    m_sortingOrder = other.m_sortingOrder;
    return *this;
}

// Climbs canvas by canvas until one is a root or overrides. A nested canvas set to 9 without
// override, under a root set to 5, reports 5.
int Canvas::SortingOrder() const {
    if (IsRootCanvas() || m_overrideSorting)
        return m_sortingOrder;
    GameObject* parent = GetGameObject()->Parent();
    Canvas* above = parent ? parent->GetComponentInParent<Canvas>() : nullptr;
    return above ? above->SortingOrder() : m_sortingOrder;
}

// Mode and scaler are taken from the root, so nested canvases share its factor and a scaler placed
// on one of them has no effect here.
float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    if (root->m_renderMode == RenderMode::WorldSpace)
        return 1.0f;
    CanvasScaler* scaler = root->GetGameObject()->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled())
        return 1.0f;
    return scaler->ScaleFactorFor(Vec2(float(Screen::Width()), float(Screen::Height())));
}

bool Canvas::IsRootCanvas() const {
    GameObject* parent = GetGameObject()->Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

// Goes on to the top of the hierarchy instead of stopping at the first canvas found, so the
// outermost one wins.
Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (GameObject* o = GetGameObject()->Parent(); o; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>())
            root = c;
    }
    return root;
}

Camera* Canvas::ViewCamera() const {
    const Canvas* root = RootCanvas();
    switch (root->m_renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->m_worldCamera.Get();
        case RenderMode::WorldSpace:
            return root->m_worldCamera ? root->m_worldCamera.Get() : UICamera::Main();
    }
    return nullptr;
}

void Canvas::SetWorldCamera(Camera* camera) {
    m_worldCamera = camera;
}

RectTransform* Canvas::GetRectTransform() const {
    return GetGameObject()->GetComponent<RectTransform>();
}

void Canvas::UpdateLayout() {
    if (IsRootCanvas())
        FitToScreen();
    AssignDepths();
}

void Canvas::FitToScreen() {
    if (m_renderMode == RenderMode::WorldSpace)
        return;
    RectTransform* rt = GetRectTransform();
    Transform* t = GetTransform();
    Vec2 screen{float(Screen::Width()), float(Screen::Height())};
    float scale = ScaleFactor();
    rt->SetAnchors(Vec2(0.0f), Vec2(0.0f));
    // Pixels to canvas units: a 1440x2560 screen at factor 2 gives 720x1280, which the local scale
    // below turns back into pixels.
    rt->SetSizeDelta(screen / scale);
    Camera* camera = m_renderMode == RenderMode::ScreenSpaceCamera ? m_worldCamera.Get() : nullptr;
    if (!camera) {
        // Overlay: canvas units are pixels times the scale factor, the origin at the bottom-left.
        t->SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        t->SetLocalScale(Vec3(scale, scale, 1.0f));
        // The position is that of the pivot: a pivot of (0.5, 0.5) on a 1440x2560 screen goes to
        // (720, 1280), which leaves the bottom-left corner at the origin.
        rt->SetAnchoredPosition(rt->Pivot() * screen);
        return;
    }
    // Camera mode: the canvas faces the camera at the plane distance and fills its view.
    float distance = m_planeDistance;
    float fov = UICamera::FieldOfView(camera);
    // Height of the camera's view at that distance. With a 60 degree field of view and distance
    // 100 it is about 115.5; spread over 1280 canvas units, each is about 0.09 world units.
    float worldHeight = 2.0f * distance * std::tan(glm::radians(fov) * 0.5f);
    float unitsHigh = screen.y / scale;
    float worldPerUnit = unitsHigh > 0.0f ? worldHeight / unitsHigh : 1.0f;
    Quat rotation = UICamera::Rotation(camera);
    Vec3 centre = UICamera::Position(camera) + UICamera::Forward(camera) * distance;
    // The centre of the canvas, not its pivot, must lie on the view axis. A centred pivot needs no
    // shift; a pivot of (0, 0) on 720x1280 units moves by (-360, -640) units, turned into the
    // camera's axes below.
    Vec2 pivotOffset = (rt->Pivot() - Vec2(0.5f)) * (screen / scale) * worldPerUnit;
    t->SetRotation(rotation);
    t->SetLocalScale(Vec3(worldPerUnit));
    t->SetPosition(centre + rotation * Vec3(pivotOffset, 0.0f));
}

void Canvas::AssignDepths() {
    // Graphics the walk does not reach, such as disabled ones, keep -1 instead of a stale depth
    // from the last update.
    for (Graphic* g : m_graphics)
        g->m_depth = -1;
    int depth = 0;
    std::vector<Graphic*> adopted;
    auto visit = [&](GameObject* o) {
        if (auto* rt = o->GetComponent<RectTransform>())
            rt->SyncLayout();
        for (Graphic* g : o->GetComponents<Graphic>()) {
            if (!g->IsActiveAndEnabled() || g->IsDestroyed())
                continue;
            if (g->m_canvas.Get() != this)
                adopted.push_back(g);  // moved here from another canvas
            g->m_depth = depth++;
        }
    };
    WalkOwnElements(GetGameObject(), true, visit);
    // Moved only after the walk. Leaving the old canvas's list matters: if that canvas is updated
    // later in the same pass, its reset to -1 would otherwise wipe the depth given here.
    for (Graphic* g : adopted) {
        int d = g->m_depth;
        if (Canvas* old = g->m_canvas.Get())
            old->Unregister(g);
        Register(g);
        g->m_depth = d;
    }
}

// A graphic belongs to at most one canvas: it leaves the old one first, and registering it twice
// with the same canvas adds no duplicate.
void Canvas::Register(Graphic* g) {
    if (g->m_canvas.Get() == this)
        return;
    if (Canvas* old = g->m_canvas.Get())
        old->Unregister(g);
    g->m_canvas = this;
    m_graphics.push_back(g);
}

void Canvas::Unregister(Graphic* g) {
    auto it = std::find(m_graphics.begin(), m_graphics.end(), g);
    if (it != m_graphics.end())
        m_graphics.erase(it);
    // The back link is cleared only if it still points here, so a graphic that already has another
    // canvas keeps it.
    if (g->m_canvas.Get() == this)
        g->m_canvas = nullptr;
}

const std::vector<Canvas*>& Canvas::All() {
    return EnabledCanvases();
}

std::vector<Canvas*> Canvas::UpdateAllForDrawing() {
    std::vector<Canvas*> order = EnabledCanvases();
    for (Canvas* c : order)
        c->UpdateLayout();
    // All() is kept in the order canvases were enabled; hierarchy order breaks ties between equal
    // sorting orders, so a later sibling draws over an earlier one.
    std::vector<std::pair<Canvas*, int>> keyed;
    int index = 0;
    ForEachComponentInScenes(false, [&](Component* c) {
        if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->Enabled())
            keyed.push_back({canvas, index++});
        return true;
    });
    // Canvases A, B, C in hierarchy order with sorting orders 0, 5, 0 come out as A, C, B and get
    // render orders 0, 1, 2.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first->SortingOrder() < b.first->SortingOrder();
    });
    order.clear();
    for (auto& [canvas, i] : keyed) {
        canvas->m_renderOrder = int(order.size());
        order.push_back(canvas);
    }
    return order;
}

Canvas* Canvas::FindFor(const Component* component) {
    return component->GetGameObject()->GetComponentInParent<Canvas>();
}

void Canvas::Awake() {
    // FitToScreen uses the RectTransform without checking for null, so one must exist before the
    // first layout.
    if (!GetGameObject()->GetComponent<RectTransform>())
        GetGameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UIRenderer::EnsureInstalled();
    auto& all = EnabledCanvases();
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.push_back(this);
}

void Canvas::OnDisable() {
    auto& all = EnabledCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Canvas::OnDestroy() {
    OnDisable();
    // Walks a copy, since Unregister erases from m_graphics.
    for (Graphic* g : std::vector<Graphic*>(m_graphics))
        Unregister(g);
}

}  // namespace engine::ui
