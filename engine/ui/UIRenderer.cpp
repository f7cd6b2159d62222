#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/HeldFrame.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SoftLayerPass.h"

namespace engine::ui {

namespace {

int g_lastTriangles = 0;

// Local vertex → screen pixels: through the graphic's transform, then the canvas's camera (none for
// overlay canvases, whose world units are pixels). False when the point is behind the camera.
bool ToScreen(const Mat4& localToWorld, const ScreenMapping* camera, const Vec3& local, Vec3& screen) {
    Vec3 world = Vec3(localToWorld * Vec4(local, 1.0f));
    if (!camera) {
        screen = Vec3(world.x, world.y, 0.0f);
        return true;
    }
    screen = camera->ToScreen(world);
    bool inFront = screen.z > 0.0f;
    screen.z = 0.0f;  // pixel drawing clips z to the unit range; UI needs no depth
    return inFront;
}

// Press feedback of the graphics above a graphic (a pressed button shrinks with its caption): each
// scales what it holds about its rectangle's centre, in world space. Worked out once for each object
// of a canvas's drawing, as the graphics of one parent (a sale's coins) share their parents'.
class Feedback {
  public:
    // What the graphics of the object and of those above it do to the object's graphics.
    const Mat4& Of(GameObject* o) {
        if (!o)
            return m_none;
        auto found = m_of.find(o);
        if (found != m_of.end())
            return found->second;
        Mat4 feedback = Of(o->Parent());
        Graphic* holder = o->GetComponent<Graphic>();
        if (holder && holder->FeedbackScale() != 1.0f) {
            RectTransform* rt = holder->GetRectTransform();
            Vec2 centre = rt ? rt->Rect().Center() : Vec2(0.0f);
            Vec3 worldCentre = holder->GetTransform()->TransformPoint(Vec3(centre, 0.0f));
            Mat4 around = glm::translate(Mat4(1.0f), worldCentre) *
                          glm::scale(Mat4(1.0f), Vec3(holder->FeedbackScale())) *
                          glm::translate(Mat4(1.0f), -worldCentre);
            feedback = feedback * around;
        }
        return m_of.emplace(o, feedback).first->second;
    }

  private:
    const Mat4 m_none{1.0f};
    std::unordered_map<GameObject*, Mat4> m_of;
};

// The graphic's triangles onto the screen, each vertex mapped once, added to the calls (a new call
// where the texture changes).
void AppendGraphic(Graphic& g, const ScreenMapping* camera, Feedback& feedback, UIMesh& mesh,
                   std::vector<UIDrawCall>& calls) {
    mesh.Clear();
    g.PopulateMesh(mesh);
    if (mesh.Empty())
        return;
    const Mat4 localToWorld = feedback.Of(g.GetGameObject()) * g.GetTransform()->LocalToWorldMatrix();
    static std::vector<Vec3> screen;
    static std::vector<char> inFront;
    for (const UIBatch& batch : mesh.Batches()) {
        if (calls.empty() || calls.back().texture != batch.texture)
            calls.push_back(UIDrawCall{batch.texture, {}});
        screen.resize(batch.vertices.size());
        inFront.resize(batch.vertices.size());
        for (size_t i = 0; i < batch.vertices.size(); ++i)
            inFront[i] = ToScreen(localToWorld, camera, batch.vertices[i].position, screen[i]);
        std::vector<QuadVertex>& out = calls.back().vertices;
        for (size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
            const uint32_t k[3] = {batch.indices[i], batch.indices[i + 1], batch.indices[i + 2]};
            if (!inFront[k[0]] || !inFront[k[1]] || !inFront[k[2]])
                continue;
            for (uint32_t index : k) {
                const UIVertex& v = batch.vertices[index];
                out.push_back(QuadVertex{screen[index], v.uv, v.color});
            }
        }
    }
}

}  // namespace

void UIRenderer::EnsureInstalled() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    RenderPipeline::AddPass(RenderPipeline::kCanvasPass, [] { DrawAll(); });
}

std::vector<UIDrawCall> UIRenderer::BuildCanvas(Canvas& canvas) {
    std::vector<Graphic*> graphics;
    for (Graphic* g : canvas.Graphics()) {
        if (g->Depth() >= 0)
            graphics.push_back(g);
    }
    std::sort(graphics.begin(), graphics.end(),
              [](Graphic* a, Graphic* b) { return a->Depth() < b->Depth(); });
    const Camera* camera = canvas.ViewCamera();
    const std::optional<ScreenMapping> mapping =
        camera ? std::optional<ScreenMapping>(camera->MappingToScreen()) : std::nullopt;
    Feedback feedback;
    std::vector<UIDrawCall> calls;
    UIMesh mesh;
    std::set<Font*> fonts;
    for (Graphic* g : graphics) {
        AppendGraphic(*g, mapping ? &*mapping : nullptr, feedback, mesh, calls);
        if (auto* label = dynamic_cast<Label*>(g)) {
            if (auto font = label->GetFont())
                fonts.insert(font.get());
        }
    }
    // Glyphs rasterized for this canvas reach the GPU before it draws.
    for (Font* f : fonts)
        f->FlushAtlas();
    calls.erase(
        std::remove_if(calls.begin(), calls.end(), [](const UIDrawCall& c) { return c.vertices.empty(); }),
        calls.end());
    return calls;
}

void UIRenderer::DrawAll() {
    g_lastTriangles = 0;
    for (Canvas* canvas : Canvas::UpdateAllForDrawing()) {
        if (!canvas->IsActiveAndEnabled())
            continue;
        int growths = Font::AtlasGrowths();
        std::vector<UIDrawCall> calls = BuildCanvas(*canvas);
        // A font atlas that grew while building moved every glyph's texture coordinates: build again.
        if (Font::AtlasGrowths() != growths)
            calls = BuildCanvas(*canvas);
        for (const UIDrawCall& call : calls) {
            g_lastTriangles += int(call.vertices.size() / 3);
            if (HeldFrame::Held()) {
                if (SoftLayerPass::DrawOverHeld(call))
                    continue;
                HeldFrame::PutNow();  // this one, and what follows, the GPU draws over it
            }
            if (!SoftLayerPass::Draw(call))
                QuadDrawer::DrawTriangles(call.vertices, call.texture.get());
        }
    }
    HeldFrame::PutNow();
}

int UIRenderer::LastTriangleCount() {
    return g_lastTriangles;
}

}  // namespace engine::ui
