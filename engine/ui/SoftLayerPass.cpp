#include "engine/ui/SoftLayerPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/Time.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/HeldFrame.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TexelSampler.h"
#include "engine/render/Texture.h"
#include "engine/ui/SoftTriangles.h"

namespace engine::ui {
namespace {

// Fewer triangles than this are drawn as usual: a layer's upload and quad would not pay.
constexpr size_t kMinTriangles = 32;

// Layers, two for each call of a frame that uses one, taken in turn frame by frame: the one written
// now was last read two frames ago, which the GPU has finished with, so the upload does not wait
// for it. Each is as big as the calls have needed, in steps of kLayerStep pixels a side: a pile of
// coins needs a part of the screen, and a layer the size of the screen cost milliseconds to make
// (its pixels, and its texture's first upload) in the frame that first drew one. The step keeps
// both sides from being a power of two, as the screen's are not: with steps of 128, the frame that
// first drew a grown layer of such a size took 24 ms on Mesa's software rasterizer, with 120 none
// took over 11.
constexpr int kLayerStep = 120;

struct Layers {
    std::vector<std::array<std::shared_ptr<Texture2D>, 2>> pool;
    size_t used = 0;
    int turn = 0;
    int lastFrame = -1;
    int drawn = 0;
    int drawnOverHeld = 0;
};

Layers& State() {
    static Layers layers;
    return layers;
}

int Stepped(int pixels) {
    return (pixels + kLayerStep - 1) / kLayerStep * kLayerStep;
}

// A layer of at least width x height pixels.
Texture2D& NextLayer(int width, int height) {
    Layers& s = State();
    const int frame = Time::FrameCount();
    if (frame != s.lastFrame) {
        s.lastFrame = frame;
        s.used = 0;
        s.turn ^= 1;
    }
    if (s.used == s.pool.size())
        s.pool.push_back({});
    std::shared_ptr<Texture2D>& layer = s.pool[s.used++][s.turn];
    if (!layer || layer->Width() < width || layer->Height() < height) {
        const int w = Stepped(std::max(width, layer ? layer->Width() : 0));
        const int h = Stepped(std::max(height, layer ? layer->Height() : 0));
        layer = std::make_shared<Texture2D>(w, h);
        layer->SetFilter(FilterMode::Point);
        layer->SetWrap(WrapMode::Clamp);
        layer->SetName("UI soft layer");
    }
    return *layer;
}

Material& LayOverMaterial() {
    static Material material = [] {
        Material m("Potwise/UI");
        m.SetBlend(BlendMode::Premultiplied);
        m.SetColor(Vec4(1.0f));
        return m;
    }();
    return material;
}

// Many triangles that overlap: their areas add up to half the rectangle they span or more.
bool IsPile(const UIDrawCall& call, const PixelBox& box) {
    return call.vertices.size() >= kMinTriangles * 3 && !box.Empty() &&
           TrianglesArea(call.vertices) * 2.0f >=
               static_cast<float>(box.Width()) * static_cast<float>(box.Height());
}

// The pile's rectangle of the target cleared in the corner of a layer (rows `stride` pixels apart)
// and the triangles drawn into it.
SoftLayer DrawPile(const UIDrawCall& call, const Texture2D& texture, const PixelBox& box, uint8_t* pixels,
                   int stride) {
    const int w = box.Width(), h = box.Height();
    for (int y = 0; y < h; ++y)
        std::memset(pixels + static_cast<size_t>(y) * stride * 4, 0, static_cast<size_t>(w) * 4);
    const SoftLayer drawn{box.x0, box.y0, w, h, pixels, stride};
    DrawSoftTriangles(call.vertices, texture, drawn);
    return drawn;
}

}  // namespace

bool SoftLayerPass::Draw(const UIDrawCall& call) {
    // Worth it for many triangles that overlap, of a texture whose pixels are at hand.
    auto* texture = dynamic_cast<Texture2D*>(call.texture.get());
    if (call.vertices.size() < kMinTriangles * 3 || !texture || !GraphicsDevice::IsReady() ||
        !GraphicsDevice::SoftwareDefault("renderUiSoftLayer"))
        return false;
    const int width = RenderTarget::Width(), height = RenderTarget::Height();
    const PixelBox box = PixelsReached(call.vertices, width, height);
    if (!IsPile(call, box))
        return false;
    const int w = box.Width(), h = box.Height();
    // 1. The layer's corner cleared for the rectangle, the triangles drawn into it.
    Texture2D& layer = NextLayer(w, h);
    const int stride = layer.Width();
    DrawPile(call, *texture, box, layer.Pixels().data(), stride);
    // 2. Sent to the GPU and laid over the target by one quad, a texel to a pixel.
    layer.ApplyRegion(0, 0, w, h);
    const Vec3 corners[4] = {{float(box.x0), float(box.y0), 0.0f},
                             {float(box.x1), float(box.y0), 0.0f},
                             {float(box.x1), float(box.y1), 0.0f},
                             {float(box.x0), float(box.y1), 0.0f}};
    const Rect uv(0.0f, 0.0f, float(w) / float(stride), float(h) / float(layer.Height()));
    std::vector<QuadVertex> quad;
    QuadDrawer::AppendQuad(quad, corners, uv, Vec4(1.0f));
    QuadDrawer::DrawTriangles(quad, &layer, LayOverMaterial());
    ++State().drawn;
    return true;
}

bool SoftLayerPass::DrawOverHeld(const UIDrawCall& call) {
    if (!HeldFrame::HeldForBoundFrame() || RenderTarget::Width() != HeldFrame::Width() ||
        RenderTarget::Height() != HeldFrame::Height())
        return false;
    const Texture2D* texture =
        call.texture ? dynamic_cast<const Texture2D*>(call.texture.get()) : Texture2D::White().get();
    if (!texture || !TexelSampler::Of(*texture).texels)
        return false;
    const SoftLayer frame{
        0, 0, HeldFrame::Width(), HeldFrame::Height(), HeldFrame::Pixels(), HeldFrame::Width()};
    const PixelBox box = PixelsReached(call.vertices, frame.width, frame.height);
    if (IsPile(call, box)) {
        static std::vector<uint8_t> layer;  // the held frame's own layer, on the processor alone
        layer.resize(std::max(layer.size(), static_cast<size_t>(box.Width()) * box.Height() * 4));
        LayOver(DrawPile(call, *texture, box, layer.data(), box.Width()), frame);
        ++State().drawn;
    } else {
        DrawSoftTrianglesOver(call.vertices, *texture, frame);
    }
    ++State().drawnOverHeld;
    return true;
}

int SoftLayerPass::TakeDrawnOverHeld() {
    const int drawn = State().drawnOverHeld;
    State().drawnOverHeld = 0;
    return drawn;
}

int SoftLayerPass::TakeLayersDrawn() {
    const int drawn = State().drawn;
    State().drawn = 0;
    return drawn;
}

}  // namespace engine::ui
