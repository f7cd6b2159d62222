#include "engine/render/GraphicsDevice.h"

#include <epoxy/gl.h>
#include <string>

#include <algorithm>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/gl/EglContext.h"
#include "engine/gl/SoftwareRenderer.h"
#include "engine/input/Input.h"
#include "engine/render/HeldFrame.h"
#include "engine/render/RasterizerThreads.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// Samples per pixel on a GPU; the setting "renderSamples" (1, 2, 4 or 8) overrides it.
constexpr int kWantedSamples = 4;

// A software rasterizer (no GPU) pays for multisampling on every pixel of the 3D scene, about three
// times the single-sampled frame whatever the count: there the scene is drawn with one sample and
// its edges are smoothed afterwards by the edge filter, unless the settings ask otherwise
// ("renderSamples", or "renderEdgeFilter" 0 or 1).
int WantedSamples() {
    if (!Settings::Has("renderSamples"))
        return SoftwareRenderer() ? 1 : kWantedSamples;
    // The setting's rule (1, 2, 4 or 8) refuses anything else, with a logged warning.
    return Settings::GetInt("renderSamples", kWantedSamples);
}

bool WantedEdgeFilter(int samples) {
    if (Settings::Has("renderEdgeFilter"))
        return Settings::GetInt("renderEdgeFilter", 0) == 1;
    return samples == 1 && !Settings::Has("renderSamples") && SoftwareRenderer();
}

// The edge filter runs along the outlines the scene's meshes mark (on by default), or wherever the
// picture shows a step in brightness ("renderEdgeOutlines" 0), which costs a pass over the whole
// scene to find and smooths the lines inside textures too.
bool WantedOutlines() {
    return Settings::GetInt("renderEdgeOutlines", 1) == 1;
}

// Per-pixel lighting is most of a software rasterizer's time on a lit frame; matte surfaces there
// are lit per vertex, which on meshes as dense as the pots looks the same.
bool WantedVertexLighting() {
    if (Settings::Has("renderVertexLighting"))
        return Settings::GetInt("renderVertexLighting", 0) == 1;
    return SoftwareRenderer();
}

// The edge filter: a full-frame triangle (scissored to the scene's rectangle) that reads the
// single-sampled scene and blends across the edges it finds, along the edge's direction.
constexpr const char* kEdgeFilterVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

// What both filter passes share: the luma of the pixel and its four diagonal neighbours, and which
// pixels are on an edge (the same code in both, so both passes find the same edges).
constexpr const char* kEdgeFilterCommon = R"(
precision highp float;
uniform sampler2D u_scene;
uniform vec2 u_texel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// A neighbour's own texel (no filtering needed on texel centres), clamped to the frame.
float LumaAt(ivec2 p, ivec2 last) { return Luma(texelFetch(u_scene, clamp(p, ivec2(0), last), 0).rgb); }
vec3 Between(vec2 uv) { return texture(u_scene, uv).rgb; }
struct Lumas { vec4 centre; float m, nw, ne, sw, se, lo, hi; };
Lumas Around(ivec2 p) {
    Lumas l;
    ivec2 last = textureSize(u_scene, 0) - 1;
    l.centre = texelFetch(u_scene, p, 0);
    l.m = Luma(l.centre.rgb);
    l.nw = LumaAt(p + ivec2(-1, -1), last);
    l.ne = LumaAt(p + ivec2(1, -1), last);
    l.sw = LumaAt(p + ivec2(-1, 1), last);
    l.se = LumaAt(p + ivec2(1, 1), last);
    l.lo = min(l.m, min(min(l.nw, l.ne), min(l.sw, l.se)));
    l.hi = max(l.m, max(max(l.nw, l.ne), max(l.sw, l.se)));
    return l;
}
// Flat areas and faint texture keep their own pixel.
bool OnEdge(Lumas l) { return l.hi - l.lo >= max(1.0 / 24.0, l.hi * 0.125); }
)";

// The filter proper: blends the pixel along the edge's direction.
constexpr const char* kEdgeFilterFragment = R"(
void main() {
    Lumas l = Around(ivec2(gl_FragCoord.xy));
    // The edge's direction from the luma differences across the corners; the blend runs along it.
    vec2 dir = vec2((l.sw + l.se) - (l.nw + l.ne), (l.nw + l.sw) - (l.ne + l.se));
    float reduce = max((l.nw + l.ne + l.sw + l.se) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
    vec2 uv = gl_FragCoord.xy * u_texel;
    vec3 near = 0.5 * (Between(uv - dir * (1.0 / 6.0)) + Between(uv + dir * (1.0 / 6.0)));
    vec3 far = near * 0.5 + 0.25 * (Between(uv - dir * 0.5) + Between(uv + dir * 0.5));
    float lumaFar = Luma(far);
    vec3 smoothed = (lumaFar < l.lo || lumaFar > l.hi) ? near : far;
    fragColor = vec4(OnEdge(l) ? smoothed : l.centre.rgb, l.centre.a);
}
)";

// The cheap first pass where the resolve image has a depth buffer: copies the scene's pixels in and
// sets the depth to 0 on the pixels the filter will change, 1 elsewhere, so the filter proper runs on
// those alone. The software rasterizer works through both sides of a branch and goes on after a
// discard, so a flat pixel costs the whole filter unless the depth test keeps it from being shaded.
constexpr const char* kEdgeMarkFragment = R"(
void main() {
    Lumas l = Around(ivec2(gl_FragCoord.xy));
    fragColor = l.centre;
    gl_FragDepth = OnEdge(l) ? 0.0 : 1.0;
}
)";

struct FrameBuffers {
    GLuint drawFbo = 0;  // multisampled colour + depth (or the resolve image itself without MSAA)
    GLuint drawColor = 0;
    GLuint sceneColor = 0;  // with the edge filter: the scene's single-sampled colour, as a texture
    GLuint drawDepth = 0;
    GLuint resolveFbo = 0;
    GLuint resolveColor = 0;  // a texture, so it can also be sampled
    GLuint resolveDepth = 0;  // headless with the edge filter: the resolve image's depth
    GLuint sceneFbo = 0;      // with outlines marked: the scene's copy, which the filter reads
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
    bool edgeFilter = false;
    bool vertexLighting = false;
    std::unique_ptr<Shader> edgeShader;
    std::unique_ptr<Shader> edgeMarkShader;
    // The resolve image has a depth buffer: the edge filter marks the edges in it and runs there.
    bool edgeMask = false;
    // The scene is drawn straight into the resolve image, its meshes mark their outlines in its
    // stencil, and the edge filter runs there alone (reading a copy of the scene).
    bool outlines = false;
    int generation = 0;
    // The frame's 3D scene has been resolved: what follows draws straight into the resolved image.
    bool sceneResolved = false;
    FrameBuffers fb;
    // Headless, nothing waits for a frame (no swap, no read-back), so the main thread could queue
    // frame after frame ahead of the rasterizer. Each frame ends with a fence and the next waits for
    // it: at most one frame is ever in flight.
    GLsync lastFrame = nullptr;
    // With a window: the backend's swap, and whether a finished frame waits for it.
    std::function<void()> presenter;
    bool framePending = false;
};

DeviceState& State() {
    return Runtime::Process<DeviceState>(Runtime::ProcessSlot::GraphicsDevice);
}

void DeleteFrameBuffers(FrameBuffers& fb) {
    if (fb.drawFbo && fb.drawFbo != fb.resolveFbo)
        glDeleteFramebuffers(1, &fb.drawFbo);
    if (fb.resolveFbo)
        glDeleteFramebuffers(1, &fb.resolveFbo);
    if (fb.drawColor)
        glDeleteRenderbuffers(1, &fb.drawColor);
    if (fb.sceneColor)
        glDeleteTextures(1, &fb.sceneColor);
    if (fb.drawDepth)
        glDeleteRenderbuffers(1, &fb.drawDepth);
    if (fb.resolveColor)
        glDeleteTextures(1, &fb.resolveColor);
    if (fb.resolveDepth)
        glDeleteRenderbuffers(1, &fb.resolveDepth);
    if (fb.sceneFbo)
        glDeleteFramebuffers(1, &fb.sceneFbo);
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

// The window's own framebuffer has a depth and a stencil buffer the scene can use (it is left bound).
bool WindowHasDepthAndStencil() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depth = 0, stencil = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depth);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &stencil);
    glGetError();  // a framebuffer without the attachment may answer with an error and leave 0
    return depth >= 24 && stencil >= 8;
}

// An RGBA8 texture of w x h as the colour of a new framebuffer (left bound); clamped at its edges
// when a filter reads across them.
void MakeColorTexture(GLuint& texture, GLuint& fbo, int width, int height, bool clamp) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (clamp) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

// Headless, the resolved image is a texture of our own. With a window it is the window's own
// framebuffer, the frame resolved (or filtered) straight into it and the UI drawn there, unless
// outlines are marked (MakeOutlineBuffers makes a texture for it then).
void MakeResolveImage(DeviceState& s) {
    FrameBuffers& fb = s.fb;
    if (s.window)
        return;
    MakeColorTexture(fb.resolveColor, fb.resolveFbo, s.width, s.height, false);
}

// Samples, the edge filter and vertex lighting for this device and the settings. The edge filter
// marks the edges in the resolve image's depth first (the window's own, or one made for the headless
// image) and then runs on those pixels alone.
void ChooseSmoothing(DeviceState& s) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    s.samples = std::min(WantedSamples(), std::max(maxSamples, 1));
    s.edgeFilter = WantedEdgeFilter(s.samples);
    s.vertexLighting = WantedVertexLighting();
    s.outlines = s.edgeFilter && WantedOutlines();
    s.edgeMask = s.edgeFilter && !s.outlines && (s.window ? WindowHasDepthAndStencil() : true);
    if (s.edgeMask && !s.window) {
        glGenRenderbuffers(1, &s.fb.resolveDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, s.fb.resolveDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, s.width, s.height);
        glBindFramebuffer(GL_FRAMEBUFFER, s.fb.resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.fb.resolveDepth);
    }
}

// A framebuffer of its own for the scene, with one colour renderbuffer of the given samples.
void MakeColorRenderbuffer(FrameBuffers& fb, int samples, int width, int height) {
    glGenRenderbuffers(1, &fb.drawColor);
    glBindRenderbuffer(GL_RENDERBUFFER, fb.drawColor);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &fb.drawFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fb.drawFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb.drawColor);
}

// Where the scene is drawn: its colour and depth for the smoothing chosen.
void MakeSceneBuffers(DeviceState& s) {
    FrameBuffers& fb = s.fb;
    glGenRenderbuffers(1, &fb.drawDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, fb.drawDepth);
    if (s.samples > 1 && !s.edgeFilter)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GL_DEPTH24_STENCIL8, s.width, s.height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s.width, s.height);
    if (s.edgeFilter) {
        // The scene is drawn into a texture of its own, which the edge filter reads.
        MakeColorTexture(fb.sceneColor, fb.drawFbo, s.width, s.height, true);
    } else if (s.samples > 1) {
        MakeColorRenderbuffer(fb, s.samples, s.width, s.height);
    } else if (s.window) {
        // A window without a depth buffer: the scene is drawn beside it and copied in.
        MakeColorRenderbuffer(fb, 1, s.width, s.height);
    } else {
        // No multisampling: draw straight into the resolve image.
        fb.drawFbo = fb.resolveFbo;
        glBindFramebuffer(GL_FRAMEBUFFER, fb.drawFbo);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fb.drawDepth);
}

// With outlines marked: the scene draws into the resolve image itself, an RGBA8 texture of our own
// with a depth and stencil buffer (with a window too, which gets the finished frame copied in), and
// a texture beside it takes the copy the filter reads. Copies between textures of one format are
// plain memory copies on llvmpipe (0.07 ms for 720 x 1280); a copy out of or into the window's own
// framebuffer is a drawn pass (2-2.5 ms, 3-4 ms of processor time), which a frame now pays once.
void MakeOutlineBuffers(DeviceState& s) {
    FrameBuffers& fb = s.fb;
    if (s.window)
        MakeColorTexture(fb.resolveColor, fb.resolveFbo, s.width, s.height, false);
    glGenRenderbuffers(1, &fb.drawDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, fb.drawDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s.width, s.height);
    glBindFramebuffer(GL_FRAMEBUFFER, fb.resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fb.drawDepth);
    fb.drawFbo = fb.resolveFbo;
    MakeColorTexture(fb.sceneColor, fb.sceneFbo, s.width, s.height, true);
}

bool MakeFrameBuffers(DeviceState& s) {
    DeleteFrameBuffers(s.fb);
    MakeResolveImage(s);
    ChooseSmoothing(s);
    if (s.outlines) {
        MakeOutlineBuffers(s);
        bool ok = Complete("scene copy");
        glBindFramebuffer(GL_FRAMEBUFFER, s.fb.resolveFbo);
        ok = Complete("resolve") && ok;
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        return ok;
    }
    if (s.window && s.samples == 1 && !s.edgeFilter && WindowHasDepthAndStencil()) {
        // One sample, no filter: the scene is drawn straight into the window, as headless it is
        // drawn straight into the resolve image.
        s.fb.drawFbo = s.fb.resolveFbo;
        glBindFramebuffer(GL_FRAMEBUFFER, s.fb.drawFbo);
        return true;
    }
    MakeSceneBuffers(s);
    bool ok = Complete("frame");
    glBindFramebuffer(GL_FRAMEBUFFER, s.fb.resolveFbo);
    ok = Complete("resolve") && ok;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fb.drawFbo);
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
    if (SoftwareRenderer())
        RasterizerThreads::Pin();
    s.ready = true;
    Screen::SetSize(width, height);
    return true;
}

Shader* FilterShader(std::unique_ptr<Shader>& shader, const char* name, const char* main) {
    if (!shader)
        shader = std::make_unique<Shader>(name, kEdgeFilterVertex, std::string(kEdgeFilterCommon) + main);
    DeviceState& s = State();
    if (!shader->Use())
        return nullptr;
    shader->SetInt("u_scene", 0);
    shader->SetVec2("u_texel", Vec2(1.0f / static_cast<float>(s.width), 1.0f / static_cast<float>(s.height)));
    return shader.get();
}

// The first step of a masked filter (the resolve image bound, the scissor set, the scene bound as
// texture 0): the scene's own pixels into the rectangle, depth 0 on its edges. The depth test is left
// on, passing the edges alone (the filter's triangle lies at depth 0.5). False (nothing drawn, the
// test off) if the shader failed.
bool MarkEdges() {
    DeviceState& s = State();
    if (!FilterShader(s.edgeMarkShader, "Potwise/EdgeMark", kEdgeMarkFragment))
        return false;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    return true;
}

// The target (the resolve image unless said) bound for a filter pass over the rectangle (scissored
// to it), the scene's single-sampled colour as texture 0.
void BeginFilterPass(int x0, int y0, int x1, int y1, GLuint target = 0) {
    DeviceState& s = State();
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target : s.fb.resolveFbo);
    glViewport(0, 0, s.width, s.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.fb.sceneColor);
}

// Draws a rectangle of the scene through the edge filter into the resolve image.
void FilterRect(int x0, int y0, int x1, int y1) {
    DeviceState& s = State();
    BeginFilterPass(x0, y0, x1, y1);
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    if (!s.edgeMask || MarkEdges()) {
        if (FilterShader(s.edgeShader, "Potwise/EdgeFilter", kEdgeFilterFragment))
            glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(static_cast<GLenum>(depthFunc));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_SCISSOR_TEST);
}

// The filter along the outlines marked in the resolve image's stencil: the scene around the
// rectangle (as far as the filter reads) is copied aside first, and the filter reads the copy.
void FilterAlongOutlines(int x0, int y0, int x1, int y1, GLuint target = 0) {
    DeviceState& s = State();
    if (!target)
        target = s.fb.resolveFbo;
    constexpr int kReach = 5;  // the filter reads at most this many pixels from the one it writes
    const int cx0 = std::max(x0 - kReach, 0), cy0 = std::max(y0 - kReach, 0);
    const int cx1 = std::min(x1 + kReach, s.width), cy1 = std::min(y1 + kReach, s.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.fb.sceneFbo);
    glBlitFramebuffer(cx0, cy0, cx1, cy1, cx0, cy0, cx1, cy1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BeginFilterPass(x0, y0, x1, y1, target);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glStencilFunc(GL_EQUAL, GraphicsDevice::kEdgeMark, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (FilterShader(s.edgeShader, "Potwise/EdgeFilter", kEdgeFilterFragment))
        glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
}

// Copies a rectangle of the frame as it is (samples averaged) into the resolve image.
void CopyRect(int x0, int y0, int x1, int y1) {
    DeviceState& s = State();
    if (s.fb.drawFbo == s.fb.resolveFbo || x1 <= x0 || y1 <= y0)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fb.drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.fb.resolveFbo);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Copies the rectangle (x0, y0)-(x1, y1) but for what lies inside (ix0, iy0)-(ix1, iy1): the strips
// below and above the inner one, then those to its left and right.
void CopyOutside(int x0, int y0, int x1, int y1, int ix0, int iy0, int ix1, int iy1) {
    if (x1 <= x0 || y1 <= y0)
        return;
    if (ix1 <= ix0 || iy1 <= iy0 || ix1 <= x0 || ix0 >= x1 || iy1 <= y0 || iy0 >= y1) {
        CopyRect(x0, y0, x1, y1);  // nothing of it is covered
        return;
    }
    const int cy0 = std::max(y0, iy0), cy1 = std::min(y1, iy1);
    CopyRect(x0, y0, x1, cy0);
    CopyRect(x0, cy1, x1, y1);
    CopyRect(x0, cy0, std::max(x0, ix0), cy1);
    CopyRect(std::min(x1, ix1), cy0, x1, cy1);
}

// Copies a rectangle of the multisampled frame (or filters one of the scene) into the resolve image.
void ResolveRect(int x0, int y0, int x1, int y1) {
    DeviceState& s = State();
    if (s.outlines && x0 < x1 && y0 < y1) {
        FilterAlongOutlines(x0, y0, x1, y1);
        return;
    }
    if (s.fb.drawFbo == s.fb.resolveFbo || x1 <= x0 || y1 <= y0)
        return;
    if (s.edgeFilter) {
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        FilterRect(x0, y0, x1, y1);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        return;
    }
    CopyRect(x0, y0, x1, y1);
}

// The whole multisampled frame, unless the scene was resolved already (and drawn over since).
void Resolve() {
    DeviceState& s = State();
    if (!s.sceneResolved)
        ResolveRect(0, 0, s.width, s.height);
}

// A window whose frame was drawn into an image of our own gets it copied in.
void ShowInWindow(DeviceState& s) {
    if (!s.window || s.fb.resolveFbo == 0)
        return;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fb.resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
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

// A rectangle of the resolve image as it stands, RGBA8 rows bottom-up, rowLength pixels apart. RGBA8
// out of an RGBA8 image: Mesa copies the rows as they are, once the frame is drawn.
void ReadResolvedImage(DeviceState& s, int x, int y, int width, int height, int rowLength, uint8_t* into) {
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fb.resolveFbo);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, into);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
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

bool GraphicsDevice::InitForContext(int width, int height, bool window) {
    if (IsReady())
        Shutdown();
    return SetUp(width, height, window);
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
bool GraphicsDevice::EdgeFilter() {
    return State().ready && State().edgeFilter;
}
bool GraphicsDevice::SmoothMarkedOutlines(unsigned framebuffer, int x0, int y0, int x1, int y1) {
    DeviceState& s = State();
    if (!s.ready || !s.outlines || s.sceneResolved || !framebuffer)
        return false;
    FilterAlongOutlines(std::max(x0, 0), std::max(y0, 0), std::min(x1, s.width), std::min(y1, s.height),
                        framebuffer);
    return true;
}

bool GraphicsDevice::TakesFrameCopies() {
    const DeviceState& s = State();
    return s.ready && s.fb.drawFbo == s.fb.resolveFbo && s.fb.resolveFbo != 0 && s.fb.resolveColor != 0;
}
bool GraphicsDevice::OutlineMarks() {
    return State().ready && State().outlines;
}
bool GraphicsDevice::VertexLighting() {
    return State().ready && State().vertexLighting;
}
int GraphicsDevice::Generation() {
    return State().generation;
}

bool GraphicsDevice::SoftwareDefault(const char* key) {
    if (Settings::Has(key))
        return Settings::GetInt(key, 0) == 1;
    if (!IsReady())
        return false;
    static int generation = -1;
    static bool software = false;
    if (generation != Generation()) {
        generation = Generation();
        software = SoftwareRenderer();
    }
    return software;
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
    PresentPending();
    HeldFrame::Drop();  // its frame's image goes
    s.width = width;
    s.height = height;
    Screen::SetSize(width, height);
    return MakeFrameBuffers(s);
}

void GraphicsDevice::BeginFrame() {
    DeviceState& s = State();
    if (!s.ready)
        return;
    PresentPending();
    glBindVertexArray(s.fb.vao);
    s.sceneResolved = false;
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (s.fb.drawFbo != s.fb.resolveFbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.fb.resolveFbo);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    BindFrameTarget();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GraphicsDevice::ClearResolvedImage(const Vec4& background) {
    DeviceState& s = State();
    if (!s.ready || s.sceneResolved || s.fb.drawFbo == s.fb.resolveFbo)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, s.fb.resolveFbo);
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fb.drawFbo);
}

void GraphicsDevice::EndScene(int x0, int y0, int x1, int y1, int plainX0, int plainY0, int plainX1,
                              int plainY1) {
    DeviceState& s = State();
    if (!s.ready || s.sceneResolved)
        return;
    // A frame held on the processor stays there where the scene is drawn into the image shown and
    // nothing of it is to be smoothed; else it goes in for the copy or the smoothing.
    if (s.fb.drawFbo != s.fb.resolveFbo || (x1 > x0 && y1 > y0))
        HeldFrame::PutNow();
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, s.width);
    y1 = std::min(y1, s.height);
    // What needs no smoothing is copied as it is, but for the part the smoothed rectangle covers.
    CopyOutside(std::max(plainX0, 0), std::max(plainY0, 0), std::min(plainX1, s.width),
                std::min(plainY1, s.height), x0, y0, x1, y1);
    ResolveRect(x0, y0, x1, y1);
    s.sceneResolved = true;
    BindFrameTarget();
}

void GraphicsDevice::EndFrame() {
    DeviceState& s = State();
    if (!s.ready)
        return;
    HeldFrame::PutNow();
    Resolve();
    ShowInWindow(s);
    if (!s.presenter) {
        if (!s.window)
            BoundFramesInFlight(s);
    } else {
        DropFrameFence(s);
        s.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        s.framePending = true;
    }
    BindFrameTarget();
}

void GraphicsDevice::SetPresenter(std::function<void()> present) {
    State().presenter = std::move(present);
    State().framePending = false;
}

void GraphicsDevice::PresentPending() {
    DeviceState& s = State();
    if (!s.framePending)
        return;
    s.framePending = false;
    DropFrameFence(s);
    if (s.presenter)
        s.presenter();
}

bool GraphicsDevice::PresentIfDrawnWithin(double seconds) {
    DeviceState& s = State();
    if (!s.framePending)
        return false;
    if (s.lastFrame) {
        const auto wait = static_cast<GLuint64>(std::max(seconds, 0.0) * 1e9);
        if (glClientWaitSync(s.lastFrame, 0, wait) == GL_TIMEOUT_EXPIRED)
            return false;
        DropFrameFence(s);
    }
    PresentPending();
    return true;
}

bool GraphicsDevice::FramePending() {
    return State().framePending;
}

void GraphicsDevice::BindFrameTarget() {
    DeviceState& s = State();
    if (!s.ready)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneResolved ? s.fb.resolveFbo : s.fb.drawFbo);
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
    HeldFrame::PutNow();
    Resolve();
    uint8_t* first = pixels.data() + (static_cast<size_t>(y0 - y) * width + (x0 - x)) * 4;
    ReadResolvedImage(s, x0, y0, x1 - x0, y1 - y0, width, first);
    return pixels;
}

void GraphicsDevice::ReadFinishedFrame(std::vector<uint8_t>& pixels) {
    DeviceState& s = State();
    if (!s.ready)
        return;
    pixels.resize(static_cast<size_t>(s.width) * s.height * 4);
    HeldFrame::PutNow();
    ReadResolvedImage(s, 0, 0, s.width, s.height, s.width, pixels.data());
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
    HeldFrame::Drop();
    s.framePending = false;
    s.presenter = nullptr;
    if (s.ready || s.fb.vao) {
        DeleteFrameBuffers(s.fb);
        if (s.fb.vao)
            glDeleteVertexArrays(1, &s.fb.vao);
        s.fb = FrameBuffers{};
    }
    s.edgeShader.reset();
    s.edgeMarkShader.reset();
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
