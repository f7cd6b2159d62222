#pragma once

#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Rect.h"

namespace engine {

enum class BlendMode;
class Material;
class Shader;
class Texture;

// A vertex of pixel-space drawing: position in pixels of the active target (origin bottom-left; z is
// kept for the shader and not depth-tested), texture coordinate, colour.
struct QuadVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
};

// Immediate drawing in pixels of the active target, alpha-blended, without depth: UI quads, glyphs,
// textures drawn into rectangles. Each call is one draw; batch triangles into one call where you can.
class QuadDrawer {
  public:
    // Triangles (three vertices each) with a texture (none: white) and the "Potwise/UI" shader.
    static void DrawTriangles(const std::vector<QuadVertex>& vertices, Texture* texture,
                              const Vec4& tint = Vec4(1.0f));
    // The same with a material: its shader and properties; its main texture is replaced by texture
    // when one is given.
    static void DrawTriangles(const std::vector<QuadVertex>& vertices, Texture* texture, Material& material);

    // A rectangle of the active target filled with a part (uv) of a texture.
    static void DrawRect(const Rect& pixels, Texture* texture, const Vec4& color = Vec4(1.0f),
                         const Rect& uv = Rect(0, 0, 1, 1));
    // Appends the two triangles of a quad (corners in order bottom-left, bottom-right, top-right,
    // top-left) to a batch.
    static void AppendQuad(std::vector<QuadVertex>& batch, const Vec3 corners[4], const Rect& uv,
                           const Vec4& color);

    // Triangles in world space with the current program (its u_viewProjection set by the caller):
    // depth-tested, not depth-written (particles).
    static void DrawInWorld(const std::vector<QuadVertex>& vertices, BlendMode blend);

    // Pixel transform of the active target: origin bottom-left (default) or top-left with y down.
    static void SetTopLeftOrigin(bool topLeft);
    static bool TopLeftOrigin();
    // The orthographic projection pixel drawing uses for the active target.
    static Mat4 PixelProjection();
};

// Sets GL blending for a material blend mode (shared by every drawing path).
void ApplyBlend(BlendMode blend);

}  // namespace engine
