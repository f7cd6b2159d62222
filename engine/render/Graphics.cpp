/*
 * Draws and copies textures, either as quads through QuadDrawer or as direct texel copies. Blit
 * switches the active target, fills it and switches back, while DrawTexture draws into whichever
 * target is already active. The GPU functions return without drawing when the device is not ready;
 * the Texture2D copy works on the CPU and has no such check.
 */
#include "engine/render/Graphics.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A full-target quad, drawn without blending.
void FillTarget(Texture* source, Material* material) {
    // The size is that of the active target, so Blit has to set the target before calling this.
    const float w = static_cast<float>(RenderTarget::Width()), h = static_cast<float>(RenderTarget::Height());
    const bool topLeft = QuadDrawer::TopLeftOrigin();
    // The corners and texture coordinates below both start at the bottom-left, so the origin is
    // switched for this draw and the caller's setting put back afterwards.
    QuadDrawer::SetTopLeftOrigin(false);
    // Built on the first call and kept for later ones.
    static Material copy("Potwise/UI");  // alpha copied as is: the blend mode is opaque
    Material& used = material ? *material : copy;
    const Vec3 corners[4] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
    std::vector<QuadVertex> quad;
    QuadDrawer::AppendQuad(quad, corners, Rect(0, 0, 1, 1), Vec4(1.0f));
    QuadDrawer::DrawTriangles(quad, source, used);
    QuadDrawer::SetTopLeftOrigin(topLeft);
}

}  // namespace

void Graphics::Blit(Texture* source, RenderTexture* target, Material* material) {
    if (!GraphicsDevice::IsReady() || !source)
        return;
    RenderTexture* previous = RenderTarget::Active();
    RenderTarget::SetActive(target);
    FillTarget(source, material);
    RenderTarget::SetActive(previous);
}

void Graphics::CopyTexture(Texture* source, RenderTexture* target) {
    if (!GraphicsDevice::IsReady() || !source || !target)
        return;
    const unsigned handle = source->GlHandle();
    const unsigned fbo = target->Framebuffer();
    if (!handle || !fbo)
        return;
    // Through a temporary read framebuffer on the source texture: an exact texel copy.
    GLint previousRead = 0, previousDraw = 0;
    // Read and draw bindings can differ, so each is saved and restored on its own.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    GLuint read = 0;
    glGenFramebuffers(1, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    // Both rectangles use the smaller size, so nothing is scaled: 256 x 128 into 128 x 256 copies
    // the 128 x 128 texels at the origin. Only colour is copied, not depth or stencil.
    const int w = std::min(source->Width(), target->Width()),
              h = std::min(source->Height(), target->Height());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));
    // Deleted after the old bindings are back, as deleting a bound framebuffer would reset its
    // binding to 0.
    glDeleteFramebuffers(1, &read);
}

void Graphics::CopyTexture(const Texture2D& source, Texture2D& target) {
    const int w = std::min(source.Width(), target.Width()), h = std::min(source.Height(), target.Height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            target.SetPixel(x, y, source.GetPixel(x, y));
    }
    // SetPixel changes the CPU pixels; this single call then passes on just the copied region.
    target.ApplyRegion(0, 0, w, h);
}

void Graphics::DrawTexture(const Rect& pixels, Texture* texture, Material* material, const Vec4& color) {
    if (!GraphicsDevice::IsReady())
        return;
    if (!material) {
        QuadDrawer::DrawRect(pixels, texture, color);
        return;
    }
    const bool topLeft = QuadDrawer::TopLeftOrigin();
    const Vec3 corners[4] = {{pixels.x, pixels.y, 0},
                             {pixels.x + pixels.width, pixels.y, 0},
                             {pixels.x + pixels.width, pixels.y + pixels.height, 0},
                             {pixels.x, pixels.y + pixels.height, 0}};
    // Upright in either pixel transform: the texture's top row at the rectangle's top edge.
    const Rect uv = topLeft ? Rect(0, 1, 1, -1) : Rect(0, 0, 1, 1);
    std::vector<QuadVertex> quad;
    QuadDrawer::AppendQuad(quad, corners, uv, color);
    QuadDrawer::DrawTriangles(quad, texture, *material);
}

}  // namespace engine
