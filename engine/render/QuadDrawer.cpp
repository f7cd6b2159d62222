/*
 * Draws batches of coloured, textured triangles from CPU memory with OpenGL, in pixels of the
 * active target or in world space. A draw call copies the caller's vertex list into one shared
 * stream buffer, sets blending and depth state, and issues a single glDrawArrays. The pixel paths
 * choose the shader and projection themselves, while DrawInWorld relies on the program already in
 * use. The origin flag lives in process-wide state and stays as last set, so it steers later pixel
 * draws until it is changed.
 */
#include "engine/render/QuadDrawer.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

struct DrawerState {
    GLuint vbo = 0;
    int generation = 0;
    bool topLeft = false;
};

// Its buffer belongs to the program's GL context.
DrawerState& State() {
    return Runtime::Process<DrawerState>(Runtime::ProcessSlot::QuadDrawer);
}

void Upload(const std::vector<QuadVertex>& vertices) {
    DrawerState& s = State();
    // A buffer name means nothing outside the GL context that made it, so a changed generation
    // number gets a new buffer even when vbo is not zero.
    if (!s.vbo || s.generation != GraphicsDevice::Generation()) {
        glGenBuffers(1, &s.vbo);
        s.generation = GraphicsDevice::Generation();
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    // The whole store is replaced on each call, so batches of different sizes need no capacity
    // tracking.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    // The vertices carry no normal, so the array is switched off and a shader that reads the
    // attribute gets this constant.
    glDisableVertexAttribArray(kAttribNormal);
    glVertexAttrib3f(kAttribNormal, 0.0f, 0.0f, -1.0f);
}

void Draw(const std::vector<QuadVertex>& vertices, BlendMode blend) {
    Upload(vertices);
    glDisable(GL_DEPTH_TEST);
    // A top-left origin mirrors y and so reverses the winding of the triangles; with culling on,
    // one of the two origins could lose its quads.
    glDisable(GL_CULL_FACE);
    ApplyBlend(blend);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    // Puts the attribute back to constant white, so that a later draw without a colour array is
    // not tinted.
    glDisableVertexAttribArray(kAttribColor);
    glVertexAttrib4f(kAttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

void ApplyBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            // The target's alpha keeps coverage: 1 stays 1 under any blend.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light and keeps the target's alpha: a source of 0.8 at alpha 0.5 over 0.3 gives
            // 0.4 + 0.3 = 0.7.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            // The source colour already contains its alpha, so it is not multiplied by it again.
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

// On a target 600 pixels high, y = 0 maps to clip -1 with the default origin and to +1 with the
// top-left one. Depth testing is off for pixel drawing, but z outside -1 to 1 is still clipped.
Mat4 QuadDrawer::PixelProjection() {
    float w = static_cast<float>(RenderTarget::Width());
    float h = static_cast<float>(RenderTarget::Height());
    if (State().topLeft)
        return glm::ortho(0.0f, w, h, 0.0f, -1.0f, 1.0f);
    return glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
}

void QuadDrawer::SetTopLeftOrigin(bool topLeft) {
    State().topLeft = topLeft;
}
bool QuadDrawer::TopLeftOrigin() {
    return State().topLeft;
}

void QuadDrawer::DrawTriangles(const std::vector<QuadVertex>& vertices, Texture* texture, const Vec4& tint) {
    if (vertices.size() < 3 || !GraphicsDevice::IsReady())
        return;
    static std::shared_ptr<Shader> shader = Shader::Find("Potwise/UI");
    if (!shader->Use())
        return;
    shader->SetMat4("u_projection", PixelProjection());
    shader->SetVec4("_Color", tint);
    unsigned handle = texture ? texture->GlHandle() : 0;
    // Handle 0 covers both no texture and a texture that has no GL object.
    if (!handle)
        handle = Texture2D::White()->GlHandle();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, handle);
    shader->SetInt("_MainTex", 0);
    Draw(vertices, BlendMode::Transparent);
}

void QuadDrawer::DrawTriangles(const std::vector<QuadVertex>& vertices, Texture* texture,
                               Material& material) {
    if (vertices.size() < 3 || !GraphicsDevice::IsReady())
        return;
    Shader* shader = material.GetShader().get();
    if (!shader || !shader->Use())
        return;
    const Mat4 projection = PixelProjection();
    shader->SetMat4("u_projection", projection);
    // The same matrix goes in under both names, and the model matrix is identity because the
    // vertices are already in pixels.
    shader->SetMat4("u_viewProjection", projection);
    shader->SetMat4("u_model", Mat4(1.0f));
    shader->SetMat4("u_normalMatrix", Mat4(1.0f));
    material.Bind(*shader, texture);
    Draw(vertices, material.Blend());
}

void QuadDrawer::DrawInWorld(const std::vector<QuadVertex>& vertices, BlendMode blend) {
    if (vertices.size() < 3 || !GraphicsDevice::IsReady())
        return;
    Upload(vertices);
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by nearer scene geometry but must not hide one another, so depth is
    // tested and not written. Writing is switched on again after the draw, since a depth clear
    // obeys this mask too.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    ApplyBlend(blend);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDepthMask(GL_TRUE);
    glDisableVertexAttribArray(kAttribColor);
    glVertexAttrib4f(kAttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
}

void QuadDrawer::AppendQuad(std::vector<QuadVertex>& batch, const Vec3 corners[4], const Rect& uv,
                            const Vec4& color) {
    const Vec2 uvs[4] = {
        {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
    // Two triangles share the diagonal from corner 0 to corner 2, which makes six vertices per
    // quad.
    for (int i : {0, 1, 2, 0, 2, 3})
        batch.push_back({corners[i], uvs[i], color});
}

void QuadDrawer::DrawRect(const Rect& pixels, Texture* texture, const Vec4& color, const Rect& uv) {
    const Vec3 corners[4] = {{pixels.x, pixels.y, 0},
                             {pixels.x + pixels.width, pixels.y, 0},
                             {pixels.x + pixels.width, pixels.y + pixels.height, 0},
                             {pixels.x, pixels.y + pixels.height, 0}};
    // With y running down, the texture's top row goes to the rectangle's top edge.
    const Rect upright = State().topLeft ? Rect(uv.x, uv.y + uv.height, uv.width, -uv.height) : uv;
    std::vector<QuadVertex> batch;
    batch.reserve(6);
    AppendQuad(batch, corners, upright, color);
    // The colour already travels in the vertices, so the tint stays white and does not apply it
    // twice.
    DrawTriangles(batch, texture, Vec4(1.0f));
}

}  // namespace engine
