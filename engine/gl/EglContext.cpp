/*
 * Opens a GL or GLES context without a window and makes it current. Create goes through display,
 * API, config and context in that order, and a failed step passes through Fail, which logs and
 * calls Destroy, so no half-made context is left. The handles sit in a process slot, and the
 * display is kept between contexts.
 */
#include "engine/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct EglState {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

EglState& State() {
    return Runtime::Process<EglState>(Runtime::ProcessSlot::Egl);
}

// The error code is read before Destroy, whose own EGL calls would overwrite it. Returns false so
// that Create can log, clean up and leave in one statement.
bool Fail(const char* what) {
    Log::System(LogLevel::Error,
                fmt::format("Offscreen GL: {} failed (EGL error 0x{:x})", what, eglGetError()));
    EglContext::Destroy();
    return false;
}

EGLConfig ChooseConfig(EGLDisplay display, bool gles) {
    // Surfaceless configs offer pbuffers only (the default asks for windows).
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // EGL reports success even when no config matches, so the count has to be checked too.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
        return nullptr;
    return config;
}

}  // namespace

bool EglContext::Create(bool gles) {
    EglState& s = State();
    // An existing context is kept whatever gles says; changing between GL and GLES needs a Destroy
    // first.
    if (s.context != EGL_NO_CONTEXT)
        return true;
    if (s.display == EGL_NO_DISPLAY) {
        // Called from libEGL itself: the surfaceless platform needs no display server.
        s.display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (s.display == EGL_NO_DISPLAY)
            return Fail("eglGetPlatformDisplay");
        if (!eglInitialize(s.display, nullptr, nullptr)) {
            // Cleared so that the next Create opens the display again, and so that Destroy, called
            // from Fail, returns at once instead of using a display that never initialised.
            s.display = EGL_NO_DISPLAY;
            return Fail("eglInitialize");
        }
    }
    // Must come before eglCreateContext, which makes a context for the API bound at that time.
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
        return Fail("eglBindAPI");
    EGLConfig config = ChooseConfig(s.display, gles);
    if (!config)
        return Fail("eglChooseConfig");
    const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION,
                              3,
                              EGL_CONTEXT_MINOR_VERSION,
                              3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    const EGLint es[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    s.context = eglCreateContext(s.display, config, EGL_NO_CONTEXT, gles ? es : desktop);
    if (s.context == EGL_NO_CONTEXT)
        return Fail("eglCreateContext");
    // Both surfaces are left out because drawing goes to framebuffer objects.
    if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context))
        return Fail("eglMakeCurrent");
    return true;
}

void EglContext::Destroy() {
    EglState& s = State();
    if (s.display == EGL_NO_DISPLAY)
        return;
    // Released first, since EGL puts off destroying a context while it is current.
    eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (s.context != EGL_NO_CONTEXT)
        eglDestroyContext(s.display, s.context);
    s.context = EGL_NO_CONTEXT;
    // The display stays initialised for the next context: terminating it unloads the driver, which
    // costs a reload each time and leaves the driver's own allocations unaccounted for.
}

// Looks only at the stored handle, which Create keeps only once the context has been made current.
bool EglContext::IsCurrent() {
    return State().context != EGL_NO_CONTEXT;
}

}  // namespace engine
