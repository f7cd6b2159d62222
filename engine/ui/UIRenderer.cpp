#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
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
bool ToScreen(const Mat4& localToWorld, const Camera* camera, const Vec3& local, Vec3& screen) {
    Vec3 world = Vec3(localToWorld * Vec4(local, 1.0f));
    if (!camera) {
        screen = Vec3(world.x, world.y, 0.0f);
        return true;
    }
    screen = camera->WorldToScreenPoint(world);
    bool inFront = screen.z > 0.0f;
    screen.z = 0.0f;  // pixel drawing clips z to the unit range; UI needs no depth
    return inFront;
}

// Press feedback of the graphic and of the graphics above it (a pressed button shrinks with its
// caption): each scales what it holds about its rectangle's centre, in world space.
Mat4 FeedbackMatrix(const Graphic& g) {
    Mat4 feedback(1.0f);
    for (GameObject* o = g.GetGameObject(); o; o = o->Parent()) {
        Graphic* holder = o->GetComponent<Graphic>();
        if (!holder || holder->FeedbackScale() == 1.0f)
            continue;
        RectTransform* rt = holder->GetRectTransform();
        Vec2 centre = rt ? rt->Rect().Center() : Vec2(0.0f);
        Vec3 worldCentre = holder->GetTransform()->TransformPoint(Vec3(centre, 0.0f));
        Mat4 around = glm::translate(Mat4(1.0f), worldCentre) *
                      glm::scale(Mat4(1.0f), Vec3(holder->FeedbackScale())) *
                      glm::translate(Mat4(1.0f), -worldCentre);
        feedback = around * feedback;
    }
    return feedback;
}

void AppendGraphic(Graphic& g, const Camera* camera, UIMesh& mesh, std::vector<UIDrawCall>& calls) {
    mesh.Clear();
    g.PopulateMesh(mesh);
    if (mesh.Empty())
        return;
    Mat4 localToWorld = FeedbackMatrix(g) * g.GetTransform()->LocalToWorldMatrix();
    for (const UIBatch& batch : mesh.Batches()) {
        if (calls.empty() || calls.back().texture != batch.texture)
            calls.push_back(UIDrawCall{batch.texture, {}});
        std::vector<QuadVertex>& out = calls.back().vertices;
        for (size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
            QuadVertex tri[3];
            bool visible = true;
            for (int k = 0; k < 3; ++k) {
                const UIVertex& v = batch.vertices[batch.indices[i + k]];
                visible = ToScreen(localToWorld, camera, v.position, tri[k].position) && visible;
                tri[k].uv = v.uv;
                tri[k].color = v.color;
            }
            if (!visible)
                continue;
            out.insert(out.end(), tri, tri + 3);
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
    std::vector<UIDrawCall> calls;
    UIMesh mesh;
    std::set<Font*> fonts;
    for (Graphic* g : graphics) {
        AppendGraphic(*g, camera, mesh, calls);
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
            if (!SoftLayerPass::Draw(call))
                QuadDrawer::DrawTriangles(call.vertices, call.texture.get());
            g_lastTriangles += int(call.vertices.size() / 3);
        }
    }
}

int UIRenderer::LastTriangleCount() {
    return g_lastTriangles;
}

}  // namespace engine::ui
