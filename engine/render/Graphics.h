#pragma once

#include "engine/core/MathTypes.h"
#include "engine/render/Rect.h"

namespace engine {

class Material;
class RenderTexture;
class Texture;
class Texture2D;

// Whole-texture copies and drawing textures into pixel rectangles of the active target.
class Graphics {
  public:
    // Draws source over all of target (none: the frame), replacing what was there; with a
    // material, its shader draws with source as "_MainTex". The active target is kept.
    static void Blit(Texture* source, RenderTexture* target, Material* material = nullptr);
    // Copies texels 1:1 (same sizes expected; the overlap is copied otherwise).
    static void CopyTexture(Texture* source, RenderTexture* target);
    // CPU textures copy on the CPU (no graphics needed); the destination's GPU copy is refreshed.
    static void CopyTexture(const Texture2D& source, Texture2D& target);
    // Draws a texture into a rectangle of the active target, in the current pixel transform
    // (QuadDrawer::SetTopLeftOrigin), with a material (its blend mode) or plain alpha blending.
    static void DrawTexture(const Rect& pixels, Texture* texture, Material* material = nullptr,
                            const Vec4& color = Vec4(1.0f));
};

}  // namespace engine
