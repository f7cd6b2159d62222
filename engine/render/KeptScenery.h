#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/render/GlowRaster.h"

namespace engine {

class Camera;
class MeshRenderer;

// Still scenery lit at its vertices, whose only change is the intensity of one light (the kiln round
// the pot while the fire's light flickers and grows), kept as pictures: the frame with the scenery
// drawn in at a ladder of that light's intensities (kRungs, one a frame, the scenery drawn as usual
// meanwhile), and the scenery's depth. Each frame then takes the two pictures either side of the
// intensity of the moment, blends them on the CPU by where it lies between, and copies the blend and
// the depth into the frame, instead of the scenery being drawn again: on a software rasterizer
// drawing it was most of the frame, while the blend and the copies are plain memory work. Between two
// rungs a pixel follows its light's display value in a straight line instead of its curve; the rungs
// are close enough that this stays within a few display levels. A renderer is kept once it has stood
// still in the camera's view, with the same mesh, material and texture, for kStillFrames frames;
// anything else changing (the other lights, what stands behind) draws the pictures again.
//
// Under lights that do not change at all, any still opaque scenery can be kept, whatever lights it
// per pixel (a glazed pot standing on the selling screen): as one picture at the lights of the
// moment instead of a ladder, copied in whole each frame, and drawn again whenever anything changes.
// The setting "renderKeepScenery" 0 draws the scenery every frame instead.
class KeptScenery {
  public:
    static constexpr int kStillFrames = 30;
    // The intensities the pictures are drawn at: closer where the display value bends most.
    static constexpr float kRungs[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f,  3.0f,  4.0f,
                                       5.0f, 6.0f, 8.0f, 10.f, 12.f, 14.0f, 16.0f, 18.0f};

    // Draws the pieces into the picture bound now as the frame would show them (depth tested and
    // written as usual, outlines smoothed where the frame smooths them, the stencil left cleared)
    // with the varying light at this intensity.
    using DrawPieces = std::function<void(const std::vector<MeshRenderer*>& pieces, float intensity)>;

    // How the pictures follow the lights: a ladder of the varying light's intensities, or one
    // picture under lights that stay as they are (the intensity is then the one of the moment).
    enum class Light { Varying, Steady };

    // Whether scenery can be kept at all this frame (the setting, and a frame that takes copies).
    static bool Enabled();
    // Of the candidates (opaque, lit at the vertices), those that have stood still long enough in
    // the camera's view to be kept; every candidate's look is noted for the next frame.
    static std::vector<MeshRenderer*> Still(const Camera& camera,
                                            const std::vector<MeshRenderer*>& candidates);
    // Whether the camera's lights (everything they are, as numbers) have been the same for
    // kStillFrames frames, counting this one; called once a frame for each camera that keeps.
    static bool LightsSteady(const Camera& camera, const std::vector<float>& lights);
    // Into the frame bound now, over the camera's rectangle: the pieces as lit by the varying light
    // at `intensity` (up to the top rung; beyond it they are drawn as usual), over what the frame
    // holds behind them, and their depth. When anything else changed (`key`: everything else the
    // pieces' light depends on, as numbers, and a number that changes whenever what the frame holds
    // behind them does) the pictures are drawn again, one rung a frame. False when nothing was copied
    // (the pieces are then drawn as usual). With onlyIfReady nothing is drawn (and false returned)
    // unless the pictures are all there for this very key: the frame need not hold what stands
    // behind the pieces then. Under a steady light the one picture is drawn at `intensity`, which
    // the key must then hold too.
    // With colourLater only the depth and stencil go in now, the colour when PutColourNow is
    // called (or never, where all of it is put into the frame otherwise: PutIntoFrame).
    static bool Draw(const Camera& camera, const std::vector<MeshRenderer*>& pieces,
                     const std::vector<float>& key, float intensity, Light light, const DrawPieces& draw,
                     bool onlyIfReady = false, bool colourLater = false);
    // Whether the last Draw left the colour for later, and its putting in (nothing when it did not).
    static bool ColourPending();
    static void PutColourNow();
    // Whether the last frame copied pictures in over the whole of this camera's rectangle, so that
    // this one may well do so again without the camera's clear (Draw with onlyIfReady says).
    static bool CoversView(const Camera& camera);
    // How many pieces the last frame copied in (0 when it drew them all).
    static int PiecesKept();
    // The picture that this frame copied in over the camera's rectangle (the one picture of a
    // steady light, or the ladder's blend of the moment), as the processor holds it, with its depth
    // (read back once for each picture drawn); none when this frame copied no picture.
    static std::optional<engine::HeldPicture> HeldPicture(const Camera& camera);
    // Whether the held picture hides everything within the box (its pixels) at this depth (0 near to
    // 1 far) and beyond: nothing there passes the depth test. False when it cannot tell.
    static bool HeldPictureHides(const PixelBox& box, float depth);
    // RGBA8 pixels, rows bottom-up, put into the frame bound now at (x, y) of the camera's rectangle
    // of the kept pictures, the frame's own texture written where it is one.
    // Pixels over the whole rectangle stand for a colour left for later.
    static void PutIntoFrame(int x, int y, int width, int height, const uint8_t* pixels);
    // The whole of the camera's rectangle (the view put together on the processor), held there for
    // what is drawn over it (HeldFrame) where the rectangle is the whole frame, else put in. The
    // vector's pixels are taken over where they are held.
    static void HoldOrPutWhole(std::vector<uint8_t>& pixels);
};

}  // namespace engine
