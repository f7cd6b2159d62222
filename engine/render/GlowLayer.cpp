/*
 * Draws soft glows into a small offscreen texture and then blends that texture into the frame as
 * one quad. Begin sizes, binds and clears the texture, the caller draws its glows, and End goes
 * back to the frame and adds the result. Both work on one texture kept between frames, so End
 * belongs after a Begin that returned true, with the same view. Separate counters record layers
 * added here and those reported as added on the processor.
 */
#include "engine/render/GlowLayer.h"

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include <glm/matrix.hpp>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

std::unique_ptr<RenderTexture>& Layer() {
    static std::unique_ptr<RenderTexture> layer;
    return layer;
}

// The layer holds colour already weighted by each glow's alpha, over an alpha of one: drawn with the
// additive blend (source times its alpha, plus the frame), it adds its colour as it is.
Material& AddLayer() {
    static Material material = [] {
        Material m("Potwise/Particle");
        m.SetBlend(BlendMode::Additive);
        return m;
    }();
    return material;
}

int& Added() {
    static int added = 0;
    return added;
}

int& AddedOnProcessor() {
    static int added = 0;
    return added;
}

}  // namespace

int GlowLayer::LayersAdded() {
    return Added();
}

bool GlowLayer::OnProcessorEnabled() {
    return GraphicsDevice::SoftwareDefault("renderGlowOnProcessor");
}

void GlowLayer::NoteAddedOnProcessor() {
    ++AddedOnProcessor();
}

int GlowLayer::LayersAddedOnProcessor() {
    return AddedOnProcessor();
}

bool GlowLayer::Enabled() {
    return GraphicsDevice::SoftwareDefault("renderGlowLayer");
}

bool GlowLayer::Begin(const Rect& view, int scale) {
    if (scale < 1)
        return false;
    // Rounds up so a partly covered last pixel still gets a texel: a view 1001 wide at scale 4
    // gives (1001 + 3) / 4 = 251.
    const int width = (static_cast<int>(view.width) + scale - 1) / scale;
    const int height = (static_cast<int>(view.height) + scale - 1) / scale;
    if (width <= 0 || height <= 0 || !GraphicsDevice::IsReady())
        return false;
    std::unique_ptr<RenderTexture>& layer = Layer();
    // The texture is reused while the size holds; a different view size or scale replaces it.
    if (!layer || layer->Width() != width || layer->Height() != height)
        layer = std::make_unique<RenderTexture>(width, height, false);
    if (!layer->Framebuffer())
        return false;
    RenderTarget::SetActive(layer.get());
    // A scissor left on would limit the clear, leaving earlier glows outside it to be added again.
    glDisable(GL_SCISSOR_TEST);
    RenderTarget::Clear(true, false, Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    return true;
}

void GlowLayer::End(const Rect& view, const Rect& area, const Mat4& viewProjection, float ndcDepth) {
    RenderTarget::SetActive(nullptr);
    // Viewport and depth state are set before the early return below, so a call that adds nothing
    // still leaves them in place.
    glViewport(static_cast<GLint>(view.x), static_cast<GLint>(view.y), static_cast<GLsizei>(view.width),
               static_cast<GLsizei>(view.height));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    Shader* shader = AddLayer().GetShader().get();
    if (area.width <= 0.0f || area.height <= 0.0f || !shader || !shader->Use())
        return;
    // The area's corners at that depth, in the world; the layer's texels under them.
    const Mat4 toWorld = glm::inverse(viewProjection);
    Vec3 corners[4];
    const Vec2 at[4] = {{area.x, area.y},
                        {area.x + area.width, area.y},
                        {area.x + area.width, area.y + area.height},
                        {area.x, area.y + area.height}};
    for (int i = 0; i < 4; ++i) {
        // Pixel to normalised device coordinates: with view.x 0 and width 800, x = 200 gives 200 /
        // 800 * 2 - 1 = -0.5.
        const Vec2 ndc((at[i].x - view.x) / view.width * 2.0f - 1.0f,
                       (at[i].y - view.y) / view.height * 2.0f - 1.0f);
        const Vec4 world = toWorld * Vec4(ndc, ndcDepth, 1.0f);
        // Undoes the perspective divide, since the inverse matrix leaves w other than 1 under a
        // perspective projection.
        corners[i] = Vec3(world) / world.w;
    }
    // The texture spans the whole view, so the area's share of the view is its share of the
    // texture.
    const Rect uv((area.x - view.x) / view.width, (area.y - view.y) / view.height, area.width / view.width,
                  area.height / view.height);
    std::vector<QuadVertex> quad;
    QuadDrawer::AppendQuad(quad, corners, uv, Vec4(1.0f));
    shader->SetMat4("u_viewProjection", viewProjection);
    AddLayer().Bind(*shader, Layer().get());
    QuadDrawer::DrawInWorld(quad, BlendMode::Additive);
    ++Added();
}

}  // namespace engine
