#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Settings.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

int g_lastTriangles = 0;
int g_lastOpaqueTriangles = 0;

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
    screen.z = 0.0f;  // the graphic's own depth is put in z later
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

// A graphic's depth: one step nearer per graphic in drawing order, from the far end of the range.
constexpr int kDepthSteps = 1 << 16;
float GraphicZ(int order) {
    return QuadDrawer::PixelZ(1.0f - float(order + 1) / float(kDepthSteps));
}

// The batch's triangles go into the last call when it has the same texture, else into a new one.
std::vector<QuadVertex>& CallFor(std::vector<UIDrawCall>& calls, const std::shared_ptr<Texture>& texture) {
    if (calls.empty() || calls.back().texture != texture)
        calls.push_back(UIDrawCall{texture, {}});
    return calls.back().vertices;
}

// Where a graphic's triangles of one texture went: draws.calls[call].vertices from `from` to `to`.
struct DrawnRange {
    std::shared_ptr<Texture> texture;
    size_t call, from, to;
};

QuadVertex Lerp(const QuadVertex& a, const QuadVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            a.color + (b.color - a.color) * t};
}

float Side(const Vec2& a, const Vec2& b, const Vec3& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The part of a convex polygon on the left of the line from a to b.
std::vector<QuadVertex> KeepLeftOf(const std::vector<QuadVertex>& polygon, const Vec2& a, const Vec2& b) {
    std::vector<QuadVertex> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const QuadVertex& p = polygon[i];
        const QuadVertex& q = polygon[(i + 1) % polygon.size()];
        const float sp = Side(a, b, p.position), sq = Side(a, b, q.position);
        if (sp >= 0.0f)
            out.push_back(p);
        if ((sp > 0.0f && sq < 0.0f) || (sp < 0.0f && sq > 0.0f))
            out.push_back(Lerp(p, q, sp / (sp - sq)));
    }
    return out;
}

// A graphic's opaque part on screen: its drawn triangles of that texture cut to the opaque polygon
// (counter-clockwise on screen). Cut from them, its texture coordinates run across the screen as
// theirs do, so the two give the same pixels; a polygon of its own would spread them differently
// across an image tilted in depth.
void AppendOpaque(const std::vector<Vec2>& polygon, const std::vector<QuadVertex>& drawn, size_t from,
                  size_t to, std::vector<QuadVertex>& out) {
    for (size_t i = from; i + 2 < to; i += 3) {
        std::vector<QuadVertex> piece(drawn.begin() + static_cast<std::ptrdiff_t>(i),
                                      drawn.begin() + static_cast<std::ptrdiff_t>(i + 3));
        for (size_t k = 0; k < polygon.size() && piece.size() >= 3; ++k)
            piece = KeepLeftOf(piece, polygon[k], polygon[(k + 1) % polygon.size()]);
        for (size_t j = 1; j + 1 < piece.size(); ++j) {
            out.push_back(piece[0]);
            out.push_back(piece[j]);
            out.push_back(piece[j + 1]);
        }
    }
}

// An opaque batch's polygon on screen, counter-clockwise; empty when a corner is behind the camera.
std::vector<Vec2> ScreenPolygon(const UIBatch& batch, const Mat4& localToWorld, const Camera* camera) {
    std::vector<Vec2> polygon;
    float twiceArea = 0.0f;
    for (const UIVertex& v : batch.vertices) {
        Vec3 screen;
        if (!ToScreen(localToWorld, camera, v.position, screen))
            return {};
        polygon.emplace_back(screen);
    }
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    if (twiceArea < 0.0f)
        std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

void AppendGraphic(Graphic& g, const Camera* camera, float z, UIMesh& mesh, UICanvasDraws& draws) {
    mesh.Clear();
    g.PopulateMesh(mesh);
    if (mesh.Empty())
        return;
    Mat4 localToWorld = FeedbackMatrix(g) * g.GetTransform()->LocalToWorldMatrix();
    std::vector<DrawnRange> drawn;
    for (const UIBatch& batch : mesh.Batches()) {
        if (batch.opaque)
            continue;
        std::vector<QuadVertex>& out = CallFor(draws.calls, batch.texture);
        const size_t from = out.size();
        for (size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
            QuadVertex tri[3];
            bool visible = true;
            for (int k = 0; k < 3; ++k) {
                const UIVertex& v = batch.vertices[batch.indices[i + k]];
                visible = ToScreen(localToWorld, camera, v.position, tri[k].position) && visible;
                tri[k].position.z = z;
                tri[k].uv = v.uv;
                tri[k].color = v.color;
            }
            if (!visible)
                continue;
            out.insert(out.end(), tri, tri + 3);
        }
        drawn.push_back({batch.texture, draws.calls.size() - 1, from, out.size()});
    }
    for (const UIBatch& batch : mesh.Batches()) {
        if (!batch.opaque)
            continue;
        const std::vector<Vec2> polygon = ScreenPolygon(batch, localToWorld, camera);
        if (polygon.size() < 3)
            continue;
        for (const DrawnRange& range : drawn) {
            if (range.texture == batch.texture)
                AppendOpaque(polygon, draws.calls[range.call].vertices, range.from, range.to,
                             CallFor(draws.opaque, batch.texture));
        }
    }
}

void DropEmpty(std::vector<UIDrawCall>& calls) {
    calls.erase(
        std::remove_if(calls.begin(), calls.end(), [](const UIDrawCall& c) { return c.vertices.empty(); }),
        calls.end());
}

// The opaque parts, nearest first (the last triangle drawn is the nearest), writing their depth.
int DrawOpaqueNearestFirst(const std::vector<UIDrawCall>& opaque) {
    int triangles = 0;
    QuadDrawer::SetPixelDepth(PixelDepth::Occluding);
    std::vector<QuadVertex> reversed;
    for (auto call = opaque.rbegin(); call != opaque.rend(); ++call) {
        reversed.clear();
        for (size_t end = call->vertices.size(); end >= 3; end -= 3)
            reversed.insert(reversed.end(), call->vertices.begin() + static_cast<std::ptrdiff_t>(end - 3),
                            call->vertices.begin() + static_cast<std::ptrdiff_t>(end));
        QuadDrawer::DrawTriangles(reversed, call->texture.get());
        triangles += int(reversed.size() / 3);
    }
    QuadDrawer::SetPixelDepth(PixelDepth::Ignored);
    return triangles;
}

bool OcclusionWanted() {
    return Settings::GetInt("renderUiOcclusion", 1) == 1;
}

}  // namespace

void UIRenderer::EnsureInstalled() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    RenderPipeline::AddPass(RenderPipeline::kCanvasPass, [] { DrawAll(); });
}

UICanvasDraws UIRenderer::BuildCanvas(Canvas& canvas, int firstOrder) {
    std::vector<Graphic*> graphics;
    for (Graphic* g : canvas.Graphics()) {
        if (g->Depth() >= 0)
            graphics.push_back(g);
    }
    std::sort(graphics.begin(), graphics.end(),
              [](Graphic* a, Graphic* b) { return a->Depth() < b->Depth(); });
    const Camera* camera = canvas.ViewCamera();
    UICanvasDraws draws;
    UIMesh mesh;
    std::set<Font*> fonts;
    for (Graphic* g : graphics) {
        AppendGraphic(*g, camera, GraphicZ(firstOrder + draws.graphics), mesh, draws);
        ++draws.graphics;
        if (auto* label = dynamic_cast<Label*>(g)) {
            if (auto font = label->GetFont())
                fonts.insert(font.get());
        }
    }
    // Glyphs rasterized for this canvas reach the GPU before it draws.
    for (Font* f : fonts)
        f->FlushAtlas();
    DropEmpty(draws.calls);
    DropEmpty(draws.opaque);
    return draws;
}

void UIRenderer::DrawAll() {
    g_lastTriangles = 0;
    g_lastOpaqueTriangles = 0;
    int order = 0;
    bool depthCleared = false;
    for (Canvas* canvas : Canvas::UpdateAllForDrawing()) {
        if (!canvas->IsActiveAndEnabled())
            continue;
        int growths = Font::AtlasGrowths();
        UICanvasDraws draws = BuildCanvas(*canvas, order);
        // A font atlas that grew while building moved every glyph's texture coordinates: build again.
        if (Font::AtlasGrowths() != growths)
            draws = BuildCanvas(*canvas, order);
        // The canvas's depths must fit in the range left; a canvas past it is drawn over everything
        // before it without them, as it would be anyway.
        const bool occlude = !draws.opaque.empty() && order + draws.graphics < kDepthSteps &&
                             OcclusionWanted() && RenderTarget::HasDepth();
        order += draws.graphics;
        if (occlude) {
            // The depth left by the scene is of no use to the UI drawn over it.
            if (!depthCleared)
                RenderTarget::Clear(false, true, Vec4(0.0f));
            depthCleared = true;
            g_lastOpaqueTriangles += DrawOpaqueNearestFirst(draws.opaque);
            QuadDrawer::SetPixelDepth(PixelDepth::Occluded);
        }
        for (const UIDrawCall& call : draws.calls) {
            QuadDrawer::DrawTriangles(call.vertices, call.texture.get());
            g_lastTriangles += int(call.vertices.size() / 3);
        }
        QuadDrawer::SetPixelDepth(PixelDepth::Ignored);
    }
}

int UIRenderer::LastTriangleCount() {
    return g_lastTriangles;
}

int UIRenderer::LastOpaqueTriangleCount() {
    return g_lastOpaqueTriangles;
}

}  // namespace engine::ui
