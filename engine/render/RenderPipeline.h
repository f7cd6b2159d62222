#pragma once

#include <functional>
#include <vector>

namespace engine {

// The frame's drawing, as ordered passes run from the engine's Render phase while graphics are
// ready: the 3D scene at 0, UI canvases at 100, the overlay at 200, capture last.
class RenderPipeline {
  public:
    static constexpr int kScenePass = 0;
    static constexpr int kCanvasPass = 100;
    static constexpr int kOverlayPass = 200;
    static constexpr int kCapturePass = 1000;

    // Hooks the pipeline into the frame loop (once; later calls do nothing), registers the built-in
    // passes of the renderer (scene, overlay, capture) and lets the headless backend make an
    // offscreen context when a run asks for pixels, and registers the texture and material loaders.
    // Call it at start-up with or without graphics.
    static void Install();
    static bool IsInstalled();

    // Passes of the same order run in the order they were added. Returns an id for RemovePass.
    static int AddPass(int order, std::function<void()> pass);
    static void RemovePass(int id);

    // One frame of drawing: begin, every pass, end. Does nothing without graphics.
    static void RenderFrame();
    // Frames drawn so far.
    static int FramesRendered();
    // Which frames are drawn: when a filter is set, a frame is drawn only when it returns true (a
    // headless run that draws only the frames it reads back). None draws every frame.
    static void SetFrameFilter(std::function<bool()> drawThisFrame);
    // Wall-clock milliseconds of each frame drawn since the last call, and forgets them.
    static std::vector<double> TakeFrameTimes();
};

}  // namespace engine
