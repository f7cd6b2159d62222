/*
 * Holds one rendered picture of a backdrop and copies it into the frame with a framebuffer blit.
 * Draw gathers what the picture depends on into a Look and compares it with the Look in the shared
 * KeptState. A difference sends it through DrawPicture, which calls MakePicture, runs the caller's
 * callback and stores the new Look. The blit comes last and goes to whichever framebuffer is then
 * bound for drawing, so DrawPicture has to bind the frame target again before it returns.
 */
#include "engine/render/KeptBackdrop.h"

#include <epoxy/gl.h>

#include <array>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// The view of the backdrop moved by less than this many pixels anywhere on its bounds: a camera
// that eases to a stop never quite stops, and such a shift changes no pixel by a display level.
constexpr float kStillPixels = 0.01f;

// Where the corners of a box land in the frame's pixels under a placing (w kept apart).
std::array<Vec4, 8> Corners(const Mat4& placed, const Bounds& box, const Rect& pixels) {
    std::array<Vec4, 8> corners;
    const Vec3 lo = box.Min(), hi = box.Max();
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: i = 5 (binary 101) takes hi.x, lo.y, hi.z.
        const Vec4 clip =
            placed * Vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f);
        // Keeps the divide finite for a corner in the camera's plane; otherwise the sign of w
        // survives, and StillPlaced reads it.
        const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
        // Pixels from the rectangle's centre: clip.x / w = 0.5 in a rectangle 800 wide gives 200.
        // The rectangle's own position is left out because Look compares it separately.
        corners[i] = Vec4(clip.x / w * pixels.width * 0.5f, clip.y / w * pixels.height * 0.5f, clip.z / w, w);
    }
    return corners;
}

bool StillPlaced(const std::array<Vec4, 8>& a, const std::array<Vec4, 8>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        // A corner that passes behind the camera counts as moved even if its divided x and y
        // happen to agree.
        if (std::abs(a[i].x - b[i].x) > kStillPixels || std::abs(a[i].y - b[i].y) > kStillPixels ||
            (a[i].w > 0.0f) != (b[i].w > 0.0f))
            return false;
    }
    return true;
}

// What the picture was drawn from.
struct Look {
    std::array<Vec4, 8> corners{};  // the backdrop's bounds in the frame
    // Held by value, so a later change to the live material shows up as a difference. The null
    // shader makes the constructor look up its default one.
    Material material{std::shared_ptr<Shader>()};
    // Compared by address only, never followed.
    const Mesh* mesh = nullptr;
    Rect pixels;
    Vec4 background{0.0f};
    int width = 0, height = 0, generation = 0;

    bool operator==(const Look& o) const {
        return StillPlaced(corners, o.corners) && material.SameLook(o.material) && mesh == o.mesh &&
               pixels == o.pixels && background == o.background && width == o.width && height == o.height &&
               generation == o.generation;
    }
};

struct KeptState {
    GLuint texture = 0, fbo = 0;
    int generation = 0;
    bool drawn = false;
    Look look;
};

KeptState& State() {
    return Runtime::Process<KeptState>(Runtime::ProcessSlot::KeptBackdrop);
}

// The picture's texture and framebuffer, the frame's size, made again for a new context or size.
void MakePicture(KeptState& s, const Look& look) {
    if (s.fbo && s.generation == GraphicsDevice::Generation() && s.look.width == look.width &&
        s.look.height == look.height)
        return;
    // Names from an earlier context mean nothing in this one, so they are deleted only while the
    // generation still matches.
    if (s.fbo && s.generation == GraphicsDevice::Generation()) {
        glDeleteFramebuffers(1, &s.fbo);
        glDeleteTextures(1, &s.texture);
    }
    glGenTextures(1, &s.texture);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, look.width, look.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &s.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.texture, 0);
    s.generation = GraphicsDevice::Generation();
    // The new texture has no defined contents, so it must not be copied before DrawPicture has
    // filled it.
    s.drawn = false;
}

void DrawPicture(KeptState& s, const Look& look, const std::function<void()>& drawBackdrop) {
    MakePicture(s, look);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor, not the viewport, so this confines the clear to the camera's
    // rectangle.
    glScissor(static_cast<GLint>(look.pixels.x), static_cast<GLint>(look.pixels.y),
              static_cast<GLsizei>(look.pixels.width), static_cast<GLsizei>(look.pixels.height));
    glClearColor(look.background.r, look.background.g, look.background.b, look.background.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    drawBackdrop();
    glEnable(GL_DEPTH_TEST);
    // Stored only now, because MakePicture needed the old look's size to tell whether the texture
    // still fits.
    s.look = look;
    s.drawn = true;
    GraphicsDevice::BindFrameTarget();
}

}  // namespace

bool KeptBackdrop::Draw(const MeshRenderer& backdrop, const Camera& camera,
                        const std::function<void()>& drawBackdrop) {
    const Material* material = backdrop.DrawnMaterial();
    if (!GraphicsDevice::TakesFrameCopies() || !material || camera.m_targetTexture ||
        Settings::GetInt("renderKeepBackdrop", 1) == 0)
        return false;
    const Mesh* mesh = backdrop.GetMesh();
    if (!mesh)
        return false;
    const Rect pixels = camera.PixelRect();
    // The values fill Look in the order its members are declared; the last three are all ints, so
    // a swap there would still compile.
    Look look{Corners(camera.ViewProjection() * backdrop.GetTransform()->LocalToWorldMatrix(),
                      mesh->LocalBounds(), pixels),
              *material,
              mesh,
              pixels,
              camera.m_backgroundColor,
              GraphicsDevice::Width(),
              GraphicsDevice::Height(),
              GraphicsDevice::Generation()};
    KeptState& s = State();
    // The comparison is with the look last drawn, not with the previous frame, so slow drift adds
    // up: at 0.004 pixels a frame the third frame reaches 0.012, passes kStillPixels and redraws.
    if (!s.drawn || !(s.look == look))
        DrawPicture(s, look, drawBackdrop);
    GLint frame = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
    // Cut to whole pixels just as the scissor in DrawPicture is, so the copied area is the cleared
    // one.
    const auto x0 = static_cast<GLint>(look.pixels.x), y0 = static_cast<GLint>(look.pixels.y);
    const auto x1 = x0 + static_cast<GLint>(look.pixels.width),
               y1 = y0 + static_cast<GLint>(look.pixels.height);
    // Changes the read side only; the frame stays bound for drawing and receives the blit.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
    return true;
}

}  // namespace engine
