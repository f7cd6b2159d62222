#pragma once

#include <functional>

namespace engine {

class Camera;
class MeshRenderer;

// A backdrop (a renderer whose material says so, unlit, with nothing the camera sees behind it) is
// drawn once into a picture of its own, and each frame gets that picture copied in where the
// camera clears, instead of the backdrop being drawn again behind everything else: on a software
// rasterizer the copy is a plain memory copy, while drawing it meant visiting every pixel of the
// frame a second time. The picture is drawn again whenever the camera's view of the backdrop, its
// material, the camera's rectangle or background colour, or the frame change. The setting
// "renderKeepBackdrop" 0 draws it every frame instead.
class KeptBackdrop {
  public:
    // Into the frame bound now, over the camera's pixel rectangle: the kept picture of the backdrop,
    // drawn first by drawBackdrop (into the picture, bound, cleared to the camera's background) when
    // anything changed. False when the frame cannot take a copy (it is then drawn as usual).
    static bool Draw(const MeshRenderer& backdrop, const Camera& camera,
                     const std::function<void()>& drawBackdrop);
    // How many pictures have been drawn so far: what was copied in changes when this does.
    static int PicturesDrawn();
    // Whether the kept picture shows the backdrop as it stands now in the camera's view.
    static bool Unchanged(const MeshRenderer& backdrop, const Camera& camera);
};

}  // namespace engine
