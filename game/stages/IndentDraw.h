#pragma once

#include <cstdint>
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace IndentSurface {

// The GPU painter: draws a stamp into a render texture through a blending material (stamped texels
// go dark in red) and counts dark texels after reading the image back.
class IndentDraw : public engine::Component {
  public:
    // Initial surface image, copied into the drawing target at creation.
    std::shared_ptr<engine::Texture2D> texture;
    std::shared_ptr<engine::Texture2D> stampTexture;
    // Becomes the drawing target; a target of rtWidth x rtHeight is made when none is given.
    std::shared_ptr<engine::RenderTexture> tempTestRenderTexture;
    int32_t rtWidth = 512;
    int32_t rtHeight = 512;
    std::shared_ptr<engine::RenderTexture> targetTexture;
    std::shared_ptr<engine::RenderTexture> auxTexture;
    // The stamping material: "_MainTex" stamp, "_SourceTexCoords" rectangle, "_SurfaceTex" previous.
    std::shared_ptr<engine::Material> mat;
    std::shared_ptr<engine::Texture2D> m_drawingTex;

    static void Fields(engine::FieldList<IndentDraw>& f) {
        f.Add("texture", &IndentDraw::texture)
            .Add("stampTexture", &IndentDraw::stampTexture)
            .Add("rtWidth", &IndentDraw::rtWidth)
            .Add("rtHeight", &IndentDraw::rtHeight)
            .Add("mat", &IndentDraw::mat);
    }

    void Awake() override;

    void IndentAt(const engine::RaycastHit& hit);
    // Stamps at pixel (x, y) of the target, y from the bottom; alpha is not used.
    void DrawAt(float x, float y, float alpha);
    std::shared_ptr<engine::Texture2D> GetRTPixels();
    // Dark texels of a fixed 430 x 400 region against the target count.
    bool IsFinished(int totalPixel);
};

}  // namespace IndentSurface
