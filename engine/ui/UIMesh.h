#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {
class Texture;
}

namespace engine::ui {

struct UIVertex {
    Vec3 position{0.0f};  // in the graphic's local coordinates
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
};

// Triangles sharing one texture.
struct UIBatch {
    std::shared_ptr<Texture> texture;  // none draws plain colour
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
};

// The geometry a graphic draws: one batch per texture, in drawing order.
class UIMesh {
  public:
    void Clear() { m_batches.clear(); }
    const std::vector<UIBatch>& Batches() const { return m_batches; }
    bool Empty() const { return m_batches.empty(); }

    // The batch new triangles with this texture go into (the last one when it shares the texture).
    UIBatch& BatchFor(const std::shared_ptr<Texture>& texture);
    // An axis-aligned quad with its texture rectangle.
    void AddQuad(const std::shared_ptr<Texture>& texture, const Vec2& min, const Vec2& max, const Vec2& uvMin,
                 const Vec2& uvMax, const Vec4& color);
    // A triangle fan around the first vertex.
    void AddFan(const std::shared_ptr<Texture>& texture, const std::vector<UIVertex>& fan);

    // Area covered by the triangles, in local units (tests and fill checks).
    float Area() const;

  private:
    std::vector<UIBatch> m_batches;
};

}  // namespace engine::ui
