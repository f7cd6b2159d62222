#include "engine/render/GraphicsDevice.h"

#include <epoxy/gl.h>
#include <string>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/EglContext.h"

namespace engine {
namespace {

// Samples per pixel asked for; the setting "renderSamples" (1, 2, 4 or 8) overrides it.
constexpr int kWantedSamples = 4;

// A window on a software rasterizer (no GPU) draws without multisampling unless the setting asks for
// it: 4x costs more than a whole frame's budget there. Headless pictures keep it.
bool SoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name)
        return false;
    const std::string renderer(name);
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("swrast") != std::string::npos;
}

int WantedSamples(bool window) {
    if (window && !Settings::Has("renderSamples") && SoftwareRenderer()) {
        Log::System(LogLevel::Info,
                    "GL: software rasterizer, multisampling off (setting renderSamples turns it on)");
        return 1;
    }
    // The setting's rule (1, 2, 4 or 8) refuses anything else, with a logged warning.
    return Settings::GetInt("renderSamples", kWantedSamples);
}

struct FrameBuffers {
    GLuint drawFbo = 0;  // multisampled colour + depth (or the resolve image itself without MSAA)
    GLuint drawColor = 0;
    GLuint drawDepth = 0;
    GLuint resolveFbo = 0;
    GLuint resolveColor = 0;  // a texture, so it can also be sampled
    GLuint vao = 0;           // core profile needs a bound vertex array for every draw
};

struct DeviceState {
    bool ready = false;
    bool window = false;
    bool ownsEgl = false;
    bool es = false;
    int width = 0;
    int height = 0;
    int samples = 1;
    int generation = 0;
    FrameBuffers fb;
    // Headless, nothing waits for a frame (no swap, no read-back), so the main thread could queue
    // frame after frame ahead of the rasterizer. Each frame ends with a fence and the next waits for
    // it: at most one frame is ever in flight.
    GLsync lastFrame = nullptr;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

void DeleteFrameBuffers(FrameBuffers& fb) {
    if (fb.drawFbo && fb.drawFbo != fb.resolveFbo)
        glDeleteFramebuffers(1, &fb.drawFbo);
    if (fb.resolveFbo)
        glDeleteFramebuffers(1, &fb.resolveFbo);
    if (fb.drawColor)
        glDeleteRenderbuffers(1, &fb.drawColor);
    if (fb.drawDepth)
        glDeleteRenderbuffers(1, &fb.drawDepth);
    if (fb.resolveColor)
        glDeleteTextures(1, &fb.resolveColor);
    GLuint vao = fb.vao;
    fb = FrameBuffers{};
    fb.vao = vao;
}

bool Complete(const char* which) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    Log::System(LogLevel::Error, fmt::format("GL: the {} framebuffer is incomplete (0x{:x})", which, status));
    return false;
}

bool MakeFrameBuffers(DeviceState& s) {
    FrameBuffers& fb = s.fb;
    DeleteFrameBuffers(fb);

    glGenTextures(1, &fb.resolveColor);
    glBindTexture(GL_TEXTURE_2D, fb.resolveColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.width, s.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fb.resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fb.resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fb.resolveColor, 0);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    s.samples = std::min(WantedSamples(s.window), std::max(maxSamples, 1));

    glGenRenderbuffers(1, &fb.drawDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, fb.drawDepth);
    if (s.samples > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GL_DEPTH24_STENCIL8, s.width, s.height);
        glGenRenderbuffers(1, &fb.drawColor);
        glBindRenderbuffer(GL_RENDERBUFFER, fb.drawColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GL_RGBA8, s.width, s.height);
        glGenFramebuffers(1, &fb.drawFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fb.drawFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb.drawColor);
    } else {
        // No multisampling: draw straight into the resolve image.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s.width, s.height);
        fb.drawFbo = fb.resolveFbo;
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fb.drawDepth);
    bool ok = Complete("frame");
    glBindFramebuffer(GL_FRAMEBUFFER, fb.resolveFbo);
    ok = Complete("resolve") && ok;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fb.drawFbo);
    return ok;
}

bool SetUp(int width, int height, bool window) {
    DeviceState& s = State();
    if (width <= 0 || height <= 0) {
        Log::System(LogLevel::Error, fmt::format("GL: refused a frame of {} x {} pixels", width, height));
        return false;
    }
    s.width = width;
    s.height = height;
    s.window = window;
    ++s.generation;
    s.fb = FrameBuffers{};
    glGenVertexArrays(1, &s.fb.vao);
    glBindVertexArray(s.fb.vao);
    if (!MakeFrameBuffers(s)) {
        GraphicsDevice::Shutdown();
        return false;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    s.ready = true;
    Screen::SetSize(width, height);
    return true;
}

// Copies the multisampled frame into the resolve image.
void Resolve() {
    DeviceState& s = State();
    if (s.fb.drawFbo == s.fb.resolveFbo)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fb.drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.fb.resolveFbo);
    glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void DropFrameFence(DeviceState& s) {
    if (s.lastFrame)
        glDeleteSync(s.lastFrame);
    s.lastFrame = nullptr;
}

// Waits until the previous frame is drawn, then fences this one (and flushes it, so it starts).
void BoundFramesInFlight(DeviceState& s) {
    if (s.lastFrame) {
        constexpr GLuint64 kOneSecond = 1000000000;
        while (glClientWaitSync(s.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond) == GL_TIMEOUT_EXPIRED) {
        }
        DropFrameFence(s);
    }
    s.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

bool HeadlessFactory(int width, int height) {
    return GraphicsDevice::InitHeadless(width, height);
}
void HeadlessShutdown() {
    GraphicsDevice::Shutdown();
}

}  // namespace

bool GraphicsDevice::InitHeadless(int width, int height) {
    if (IsReady())
        Shutdown();
    if (!EglContext::Create())
        return false;
    State().ownsEgl = true;
    return SetUp(width, height, false);
}

bool GraphicsDevice::InitHeadlessES(int width, int height) {
    if (IsReady())
        Shutdown();
    if (!EglContext::Create(true))
        return false;
    State().ownsEgl = true;
    State().es = true;
    return SetUp(width, height, false);
}

bool GraphicsDevice::IsES() {
    return State().es;
}

bool GraphicsDevice::InitForWindow(int width, int height) {
    if (IsReady())
        Shutdown();
    return SetUp(width, height, true);
}

void GraphicsDevice::RegisterWithHeadlessBackend() {
    HeadlessBackend::SetGraphicsFactory(&HeadlessFactory, &HeadlessShutdown);
}

bool GraphicsDevice::IsReady() {
    return State().ready;
}
bool GraphicsDevice::HasWindow() {
    return State().ready && State().window;
}
int GraphicsDevice::Width() {
    return State().width;
}
int GraphicsDevice::Height() {
    return State().height;
}
int GraphicsDevice::Samples() {
    return State().samples;
}
int GraphicsDevice::Generation() {
    return State().generation;
}

bool GraphicsDevice::Resize(int width, int height) {
    DeviceState& s = State();
    if (!s.ready)
        return false;
    if (width <= 0 || height <= 0) {
        Log::System(LogLevel::Warning, fmt::format("GL: ignored a resize to {} x {}", width, height));
        return false;
    }
    if (width == s.width && height == s.height)
        return true;
    s.width = width;
    s.height = height;
    Screen::SetSize(width, height);
    return MakeFrameBuffers(s);
}

void GraphicsDevice::BeginFrame() {
    DeviceState& s = State();
    if (!s.ready)
        return;
    glBindVertexArray(s.fb.vao);
    BindFrameTarget();
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GraphicsDevice::EndFrame() {
    DeviceState& s = State();
    if (!s.ready)
        return;
    Resolve();
    if (s.window) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fb.resolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        BoundFramesInFlight(s);
    }
    BindFrameTarget();
}

void GraphicsDevice::BindFrameTarget() {
    DeviceState& s = State();
    if (!s.ready)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, s.fb.drawFbo);
    glViewport(0, 0, s.width, s.height);
}

std::vector<uint8_t> GraphicsDevice::ReadPixels() {
    return ReadPixels(0, 0, Width(), Height());
}

std::vector<uint8_t> GraphicsDevice::ReadPixelsBottomUp(int x, int y, int width, int height) {
    DeviceState& s = State();
    if (!s.ready || width <= 0 || height <= 0)
        return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    // Clip to the frame; pixels outside stay transparent black.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + width, s.width), y1 = std::min(y + height, s.height);
    if (x1 <= x0 || y1 <= y0)
        return pixels;
    Resolve();
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fb.resolveFbo);
    glPixelStorei(GL_PACK_ROW_LENGTH, width);
    uint8_t* first = pixels.data() + (static_cast<size_t>(y0 - y) * width + (x0 - x)) * 4;
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, first);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixels;
}

std::vector<uint8_t> GraphicsDevice::ReadPixels(int x, int y, int width, int height) {
    std::vector<uint8_t> pixels = ReadPixelsBottomUp(x, y, width, height);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + top * row, pixels.begin() + (top + 1) * row,
                         pixels.begin() + bottom * row);
    }
    return pixels;
}

void GraphicsDevice::Finish() {
    if (State().ready)
        glFinish();
}

void GraphicsDevice::Shutdown() {
    DeviceState& s = State();
    if (s.ready)
        DropFrameFence(s);
    if (s.ready || s.fb.vao) {
        DeleteFrameBuffers(s.fb);
        if (s.fb.vao)
            glDeleteVertexArrays(1, &s.fb.vao);
        s.fb = FrameBuffers{};
    }
    if (s.ownsEgl)
        EglContext::Destroy();
    s.ownsEgl = false;
    s.es = false;
    s.ready = false;
    s.window = false;
}

const char* GraphicsDevice::RendererName() {
    if (!IsReady())
        return "";
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

}  // namespace engine
