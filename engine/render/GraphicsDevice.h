#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

// The GL context and the frame's framebuffers. Every frame's 3D scene is drawn into our own
// framebuffer (4x MSAA on a GPU; on a software rasterizer one sample and an edge filter afterwards;
// the settings "renderSamples" and "renderEdgeFilter" choose otherwise) and resolved into a plain RGBA8
// image, where the UI is drawn on; read-back and screenshots read that image. With a window that image
// is the window's own framebuffer. So a headless run and a window give the same pixels.
class GraphicsDevice {
  public:
    // An offscreen GL 3.3 core context (EGL surfaceless on Mesa) and a frame of w x h pixels.
    static bool InitHeadless(int width, int height);
    // The same on an OpenGL ES 3.0 context with "#version 300 es" shaders: what a web build runs,
    // so tests can hold the renderer to it.
    static bool InitHeadlessES(int width, int height);
    static bool IsES();
    // A backend has made its GL context current (a window's, or an offscreen one); this sets up the
    // frame's framebuffers on it. With a window the frame ends in the window's own framebuffer.
    static bool InitForContext(int width, int height, bool window);

    static bool IsReady();
    static bool HasWindow();
    static int Width();
    static int Height();
    // Samples per pixel of the frame.
    static int Samples();
    // The scene's edges are smoothed by a filter after it is drawn (instead of by samples).
    static bool EdgeFilter();
    // The filter runs only where the scene's meshes have marked their outlines, creases and
    // silhouettes in the frame's stencil with this value (EdgeMarks), not wherever the picture shows
    // a step in brightness (the default with the filter and a stencil; "renderEdgeOutlines" 0 turns
    // it off).
    static bool OutlineMarks();
    static constexpr int kEdgeMark = 1;
    // Smooths the outlines marked in the stencil of another picture of the frame's size and format
    // (with a depth and stencil buffer) over a rectangle, as the scene's are when it ends (kept
    // scenery's pictures); the GL state is left as after the scene's. False, with nothing done,
    // when the frame does not mark outlines or its scene has ended.
    static bool SmoothMarkedOutlines(unsigned framebuffer, int x0, int y0, int x1, int y1);
    // The scene is drawn straight into a single-sampled RGBA8 image of our own, so a picture of that
    // format can be copied into it as it is (KeptBackdrop).
    static bool TakesFrameCopies();
    // Matte lit surfaces are lit per vertex rather than per pixel (a software rasterizer's default;
    // the setting "renderVertexLighting" 0 or 1 chooses otherwise).
    static bool VertexLighting();
    static bool Resize(int width, int height);

    // Binds and clears the frame's framebuffer.
    static void BeginFrame();
    // Multisampling is for the 3D scene: once it is drawn, the rectangle it covered (pixels from the
    // bottom-left, maximum edges excluded) is resolved, and everything after it in the frame (UI,
    // overlays) draws straight into the resolved image. Outside that rectangle the resolved image
    // keeps what ClearResolvedImage gave it, so a camera clearing its background clears it too. The
    // plain rectangle was drawn into by things that need no smoothing (their materials say so): it is
    // resolved or copied as it is, without the edge filter.
    static void EndScene(int x0, int y0, int x1, int y1, int plainX0, int plainY0, int plainX1, int plainY1);
    // With the scissor rectangle in force: clears the resolved image's colour (a no-op without
    // multisampling, where the scene draws into that image anyway).
    static void ClearResolvedImage(const Vec4& background);
    // Resolves the frame and sets the rasterizer going on it. A headless frame is then done with (the
    // next one waits for it, so at most one is in flight); a window's is shown by the presenter.
    static void EndFrame();

    // With a window: how a finished frame is shown (the backend's swap, or its pixels copied into
    // the window when the frames are drawn offscreen). A swap on a software
    // rasterizer waits for the whole frame to be drawn, so it is not made when the frame ends but
    // just before the next frame begins to draw: the game's work on that next frame (input,
    // physics, components, building the draw calls) runs while the rasterizer finishes this one, as
    // with a headless frame in flight. The picture is the same; it reaches the screen that much later.
    static void SetPresenter(std::function<void()> present);
    // Shows a finished frame that is still waiting for the next one (the end of a run, a pause, a
    // clock that wants the frame on screen).
    static void PresentPending();
    // Shows the waiting frame if the rasterizer finishes it within the time given (a frame with
    // time to spare before the next one); true when it was shown.
    static bool PresentIfDrawnWithin(double seconds);
    // A finished frame waits to be shown.
    static bool FramePending();
    // Binds the frame's framebuffer for drawing (after drawing into a render texture): the
    // multisampled one until the scene ends, then the resolved image.
    static void BindFrameTarget();

    // The resolved frame, RGBA8, rows top-down; a rectangle is given in pixels from the bottom-left.
    static std::vector<uint8_t> ReadPixels();
    static std::vector<uint8_t> ReadPixels(int x, int y, int width, int height);
    // The finished frame as the last EndFrame left it, RGBA8, rows bottom-up, into pixels (resized
    // to fit): what a window whose frames are drawn offscreen is shown.
    static void ReadFinishedFrame(std::vector<uint8_t>& pixels);
    // The same rectangle with rows bottom-up (as textures keep them).
    static std::vector<uint8_t> ReadPixelsBottomUp(int x, int y, int width, int height);

    // Waits until the GPU has finished every command so far (benchmarks time whole frames with it).
    static void Finish();

    static void Shutdown();

    // Bumped each time a context is made: GPU objects made in an older context are remade lazily.
    static int Generation();
    // The renderer string of the driver ("llvmpipe ...").
    static const char* RendererName();
    // A switch of a drawing shortcut that pays on a software rasterizer: the setting `key` (1 on, else
    // off) when it is set, else whether a software rasterizer draws (asked once per context).
    static bool SoftwareDefault(const char* key);
};

}  // namespace engine
