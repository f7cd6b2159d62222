/*
 * Gives drawing a target other than the frame and reads its pixels back. A render texture makes
 * its GL objects on first use and makes them again when the device's generation has changed; its
 * handle and framebuffer getters both go through that step. RenderTarget's static methods share
 * one pointer to the active target, where null stands for the frame, so size queries and read-back
 * follow whatever was last set active.
 */
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
namespace {

// Non-owning: the destructor has to take a dying texture out of here, or later size queries would
// follow a dangling pointer.
RenderTexture*& ActiveTarget() {
    static RenderTexture* active = nullptr;
    return active;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, bool withDepth) : m_withDepth(withDepth) {
    // Sizes are at least one texel, so 0 x -5 becomes 1 x 1 and storage can be allocated.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    m_wrap = WrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
    if (ActiveTarget() == this)
        RenderTarget::SetActive(nullptr);
    // Names from an earlier generation belong to a context that is gone; deleting them now could
    // hit unrelated objects that got the same numbers.
    if (m_fbo && m_generation == GraphicsDevice::Generation() && GraphicsDevice::IsReady()) {
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteTextures(1, &m_color);
        if (m_depth)
            glDeleteRenderbuffers(1, &m_depth);
    }
}

// Builds the GL objects at most once per generation; later calls return at the second check.
bool RenderTexture::Make() {
    if (!GraphicsDevice::IsReady())
        return false;
    if (m_fbo && m_generation == GraphicsDevice::Generation())
        return true;
    m_generation = GraphicsDevice::Generation();
    glGenTextures(1, &m_color);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    m_samplingDirty = true;
    ApplySampling(m_color);
    GLint previous = 0;
    // GlHandle can get here while another target is being drawn into, so the current binding is
    // remembered and put back below.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
    m_depth = 0;
    if (m_withDepth) {
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        // A combined depth and stencil format, which is why it is attached to the joint attachment
        // point.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // A new target starts transparent black.
    glViewport(0, 0, m_width, m_height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (m_withDepth ? GL_DEPTH_BUFFER_BIT : 0));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::System(LogLevel::Error,
                    fmt::format("GL: render texture {} x {} is incomplete", m_width, m_height));
        return false;
    }
    return true;
}

unsigned RenderTexture::GlHandle() {
    if (!Make())
        return 0;
    ApplySampling(m_color);
    return m_color;
}

unsigned RenderTexture::Framebuffer() {
    return Make() ? m_fbo : 0;
}

void RenderTarget::SetActive(RenderTexture* target) {
    // Recorded even without graphics, so Active, Width and Height still answer for the chosen
    // target.
    ActiveTarget() = target;
    if (!GraphicsDevice::IsReady())
        return;
    if (target && target->Framebuffer()) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
        glViewport(0, 0, target->Width(), target->Height());
    } else {
        GraphicsDevice::BindFrameTarget();
    }
}

RenderTexture* RenderTarget::Active() {
    return ActiveTarget();
}

int RenderTarget::Width() {
    return ActiveTarget() ? ActiveTarget()->Width() : GraphicsDevice::Width();
}
int RenderTarget::Height() {
    return ActiveTarget() ? ActiveTarget()->Height() : GraphicsDevice::Height();
}

void RenderTarget::Clear(bool color, bool depth, const Vec4& background) {
    if (!GraphicsDevice::IsReady())
        return;
    GLbitfield bits = (color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0);
    if (!bits)
        return;
    glClearColor(background.r, background.g, background.b, background.a);
    // glClear obeys the depth mask, and a blended draw may have left it off; the depth would then
    // stay uncleared.
    glDepthMask(GL_TRUE);
    glClear(bits);
}

std::vector<uint8_t> RenderTarget::ReadPixelsBottomUp(int x, int y, int width, int height) {
    RenderTexture* target = ActiveTarget();
    if (!target)
        return GraphicsDevice::ReadPixelsBottomUp(x, y, width, height);
    if (!GraphicsDevice::IsReady() || width <= 0 || height <= 0 || !target->Framebuffer())
        return {};
    // Starts zeroed at the full requested size, so texels outside the target stay transparent
    // black, even when nothing overlaps.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + width, target->Width()), y1 = std::min(y + height, target->Height());
    if (x1 <= x0 || y1 <= y0)
        return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->Framebuffer());
    glPixelStorei(GL_PACK_ROW_LENGTH, width);
    // Skips the clipped rows and columns. For x = -2, y = -1, width 4, reading starts at target
    // texel (0, 0) and is written at (1 * 4 + 2) * 4 = byte 24; the pack row length of 4 keeps
    // later rows in step.
    uint8_t* first = pixels.data() + (static_cast<size_t>(y0 - y) * width + (x0 - x)) * 4;
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, first);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
    return pixels;
}

}  // namespace engine
