/*
 * Caches one rendered picture of a backdrop in a texture and blits it into the bound framebuffer.
 * LookNow gathers everything the picture depends on into a Look, or nothing when the backdrop
 * cannot be kept. Draw compares that with the Look stored at the last drawing, has DrawPicture
 * render again if they differ, then copies the camera's rectangle across. Unchanged makes the same
 * comparison without drawing. All of them share one KeptState.
 */
#include "engine/render/KeptBackdrop.h"

#include <epoxy/gl.h>

#include <optional>

#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenPlacement.h"

namespace engine {
namespace {

// What the picture was drawn from.
struct Look {
    ScreenCorners corners{};  // the backdrop's bounds in the frame
    Material material{std::shared_ptr<Shader>()};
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
    int pictures = 0;
    // What the picture was last drawn from; its width and height are also the size of the texture.
    Look look;
};

KeptState& State() {
    return Runtime::Process<KeptState>(Runtime::ProcessSlot::KeptBackdrop);
}

// The picture's texture and framebuffer, the frame's size, made again for a new context or size.
void MakePicture(KeptState& s, const Look& look) {
    // Here s.look is still the previous drawing's, so its size is that of the existing texture.
    // DrawPicture must store the new look after this call, or a resize would go unnoticed.
    if (s.fbo && s.generation == GraphicsDevice::Generation() && s.look.width == look.width &&
        s.look.height == look.height)
        return;
    // Names from an earlier context are not deleted: in the new one the same numbers may belong to
    // other objects.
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
    s.drawn = false;
}

void DrawPicture(KeptState& s, const Look& look, const std::function<void()>& drawBackdrop) {
    MakePicture(s, look);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    // A clear ignores the viewport but obeys the scissor, so this limits it to the camera's
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(look.pixels.x), static_cast<GLint>(look.pixels.y),
              static_cast<GLsizei>(look.pixels.width), static_cast<GLsizei>(look.pixels.height));
    glClearColor(look.background.r, look.background.g, look.background.b, look.background.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // The picture has a colour attachment and no depth buffer to test against.
    glDisable(GL_DEPTH_TEST);
    drawBackdrop();
    glEnable(GL_DEPTH_TEST);
    s.look = look;
    s.drawn = true;
    ++s.pictures;
    // Draw reads the framebuffer binding after this returns, so what is bound here becomes the
    // target of its copy.
    GraphicsDevice::BindFrameTarget();
}

// The backdrop's look in the camera's view now; none when it cannot be kept.
std::optional<Look> LookNow(const MeshRenderer& backdrop, const Camera& camera) {
    const Material* material = backdrop.DrawnMaterial();
    if (!GraphicsDevice::TakesFrameCopies() || !material || camera.m_targetTexture ||
        Settings::GetInt("renderKeepBackdrop", 1) == 0)
        return std::nullopt;
    const Mesh* mesh = backdrop.GetMesh();
    if (!mesh)
        return std::nullopt;
    const Rect pixels = camera.PixelRect();
    // The corners come from the combined matrix, so a move of either the camera or the backdrop
    // shows up in them.
    return Look{PlacedCorners(camera.ViewProjection() * backdrop.GetTransform()->LocalToWorldMatrix(),
                              mesh->LocalBounds(), pixels),
                *material,
                mesh,
                pixels,
                camera.m_backgroundColor,
                GraphicsDevice::Width(),
                GraphicsDevice::Height(),
                GraphicsDevice::Generation()};
}

}  // namespace

bool KeptBackdrop::Unchanged(const MeshRenderer& backdrop, const Camera& camera) {
    const std::optional<Look> look = LookNow(backdrop, camera);
    const KeptState& s = State();
    // Until a first picture is drawn the stored look is just defaults, so the drawn flag is tested
    // before it.
    return look && s.drawn && s.look == *look;
}

bool KeptBackdrop::Draw(const MeshRenderer& backdrop, const Camera& camera,
                        const std::function<void()>& drawBackdrop) {
    const std::optional<Look> found = LookNow(backdrop, camera);
    if (!found)
        return false;
    const Look& look = *found;
    KeptState& s = State();
    if (!s.drawn || !(s.look == look))
        DrawPicture(s, look, drawBackdrop);
    GLint frame = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
    // The picture is as large as the whole frame, so one set of coordinates serves both sides: a
    // rectangle at x 100, 640 wide, is copied from 100..740 to 100..740, unscaled.
    const auto x0 = static_cast<GLint>(look.pixels.x), y0 = static_cast<GLint>(look.pixels.y);
    const auto x1 = x0 + static_cast<GLint>(look.pixels.width),
               y1 = y0 + static_cast<GLint>(look.pixels.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // GL_FRAMEBUFFER sets both bindings, so reads come from the frame again too, not from the
    // picture.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
    return true;
}

int KeptBackdrop::PicturesDrawn() {
    return State().pictures;
}

}  // namespace engine
