/*
 * Stamps an image into a render texture and judges completion by counting dark texels. Each stamp
 * copies the target into a helper texture, then draws on the target with a material that reads
 * that copy. IsFinished pulls the target into a CPU texture through GetRTPixels and counts there.
 * Awake makes these textures and the fallback material, so it has to run before the first stamp.
 */
#include "game/stages/IndentDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/QuadDrawer.h"

namespace IndentSurface {

namespace {
constexpr int kCountWidth = 430;
constexpr int kCountHeight = 400;
constexpr uint8_t kDarkRed = 12;  // 0.05 of full red
}  // namespace

void IndentDraw::Awake() {
    if (!tempTestRenderTexture)
        tempTestRenderTexture = std::make_shared<engine::RenderTexture>(rtWidth, rtHeight, true);
    // The helper and the read-back texture are made at rtWidth x rtHeight, so a target supplied
    // from outside must have that size too.
    targetTexture = tempTestRenderTexture;
    auxTexture = std::make_shared<engine::RenderTexture>(rtWidth, rtHeight, true);
    if (texture)
        engine::Graphics::Blit(texture.get(), targetTexture.get());
    if (!mat) {
        engine::Log::Error("IndentDraw: no stamping material; using the built-in stamp shader");
        mat = std::make_shared<engine::Material>("Potwise/Stamp");
    }
    // White until the first read-back: an image never read is not painted.
    m_drawingTex =
        std::make_shared<engine::Texture2D>(rtWidth, rtHeight, engine::Color32{255, 255, 255, 255});
}

void IndentDraw::IndentAt(const engine::RaycastHit& hit) {
    DrawAt(hit.textureCoord.x * static_cast<float>(targetTexture->Width()),
           hit.textureCoord.y * static_cast<float>(targetTexture->Height()), 0.0f);
}

void IndentDraw::DrawAt(float x, float y, float) {
    if (!targetTexture || !stampTexture)
        return;
    const float tw = static_cast<float>(targetTexture->Width());
    const float th = static_cast<float>(targetTexture->Height());
    const float sw = static_cast<float>(stampTexture->Width());
    const float sh = static_cast<float>(stampTexture->Height());
    // The material blends with the surface as it was before this stamp. A texture cannot be
    // reliably sampled while it is being drawn to, hence the copy.
    engine::Graphics::CopyTexture(targetTexture.get(), auxTexture.get());

    engine::RenderTarget::SetActive(targetTexture.get());
    // The rectangle below is measured from the top. The origin setting is shared by all quad
    // drawing, so it is put back after the draw.
    const bool topLeft = engine::QuadDrawer::TopLeftOrigin();
    engine::QuadDrawer::SetTopLeftOrigin(true);
    const float rx = std::nearbyint(x);
    const float ry = std::nearbyint(y);
    // Flips y and centres the stamp: with height 512, y 100 and a 64-texel stamp, the top is 512 -
    // 100 - 32 = 380.
    const engine::Rect rect(rx - std::trunc(sw / 2), th - ry - std::trunc(sh / 2), sw, sh);
    mat->SetMainTexture(stampTexture);
    // The same rectangle as shares of the target, with y now from the bottom: the example above
    // gives 1 - 380/512 - 64/512 = 68/512, the stamp's lower edge.
    mat->SetVector("_SourceTexCoords", engine::Vec4(rect.x / tw, 1.0f - rect.y / th - rect.height / th,
                                                    rect.width / tw, rect.height / th));
    mat->SetTexture("_SurfaceTex", auxTexture);
    engine::Graphics::DrawTexture(rect, stampTexture.get(), mat.get());
    engine::QuadDrawer::SetTopLeftOrigin(topLeft);
    engine::RenderTarget::SetActive(nullptr);
}

// Each call overwrites and returns the same texture, so a caller that wants to keep an image must
// copy it.
std::shared_ptr<engine::Texture2D> IndentDraw::GetRTPixels() {
    engine::RenderTexture* previous = engine::RenderTarget::Active();
    engine::RenderTarget::SetActive(targetTexture.get());
    m_drawingTex->ReadPixels(0, 0, m_drawingTex->Width(), m_drawingTex->Height(), 0, 0);
    engine::RenderTarget::SetActive(previous);
    return m_drawingTex;
}

// Each call reads the image back and visits up to 172,000 texels, so it is costly to run every
// frame.
bool IndentDraw::IsFinished(int totalPixel) {
    if (!targetTexture)
        return false;
    GetRTPixels();
    // The fixed region, cut to the image when the image is smaller.
    const int w = std::min(kCountWidth, m_drawingTex->Width());
    const int h = std::min(kCountHeight, m_drawingTex->Height());
    int count = 0;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (m_drawingTex->GetPixel(x, y).r <= kDarkRed)
                ++count;
        }
    }
    // The division is in floats: a target of 0 gives true once one texel is dark, and false (NaN)
    // while none is.
    return static_cast<float>(count) / static_cast<float>(totalPixel) >= 1.0f;
}

}  // namespace IndentSurface
