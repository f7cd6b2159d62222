/*
 * Asks GL for the framebuffer bound for drawing and for the texture behind its first colour
 * attachment, leaving the bindings as it found them.
 */
#include "engine/render/BoundFrame.h"

#include <epoxy/gl.h>

namespace engine {

unsigned BoundDrawFramebuffer() {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return static_cast<unsigned>(bound);
}

unsigned BoundColourTexture(int* width, int* height) {
    GLint type = GL_NONE, name = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    // On this return width and height stay unwritten, so a caller must check for 0 before using
    // them.
    if (type != GL_TEXTURE)
        return 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    // The size is read through the active unit's 2D binding, so the previous texture is put back
    // afterwards; with both pointers null no binding changes.
    if (width || height) {
        GLint previous = 0, w = 0, h = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        if (width)
            *width = w;
        if (height)
            *height = h;
    }
    return static_cast<unsigned>(name);
}

}  // namespace engine
