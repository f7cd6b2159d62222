/*
 * Keeps one frame's pixels in a single static state, with a flag telling whether they still wait
 * to be uploaded. Hold checks their size against the bound framebuffer's colour texture and swaps
 * the buffer in, callers reach the bytes through Pixels, and PutNow uploads them into the
 * remembered texture and clears the flag.
 */
#include "engine/render/HeldFrame.h"

#include <epoxy/gl.h>

#include <utility>

#include "engine/render/BoundFrame.h"

namespace engine {
namespace {

struct HeldState {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    GLuint framebuffer = 0;
    GLuint texture = 0;
    bool held = false;
};

HeldState& State() {
    static HeldState s;
    return s;
}

}  // namespace

bool HeldFrame::Hold(std::vector<uint8_t>& pixels, int width, int height) {
    // Must come before the swap below, which would otherwise hand pixels still waiting for their
    // upload back to the caller.
    PutNow();
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4)
        return false;
    int w = 0, h = 0;
    const GLuint texture = BoundColourTexture(&w, &h);
    if (!texture || w != width || h != height)
        return false;
    HeldState& s = State();
    std::swap(s.pixels, pixels);
    s.width = width;
    s.height = height;
    s.framebuffer = BoundDrawFramebuffer();
    s.texture = texture;
    s.held = true;
    return true;
}

bool HeldFrame::Held() {
    return State().held;
}

bool HeldFrame::HeldForBoundFrame() {
    return State().held && BoundDrawFramebuffer() == State().framebuffer;
}

uint8_t* HeldFrame::Pixels() {
    return State().held ? State().pixels.data() : nullptr;
}

int HeldFrame::Width() {
    return State().held ? State().width : 0;
}

int HeldFrame::Height() {
    return State().held ? State().height : 0;
}

void HeldFrame::PutNow() {
    HeldState& s = State();
    if (!s.held)
        return;
    s.held = false;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The upload goes by texture name, so the framebuffer binding is not touched.
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, s.pixels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

void HeldFrame::Drop() {
    // The buffer itself stays allocated, for the next Hold to swap out.
    State().held = false;
}

}  // namespace engine
