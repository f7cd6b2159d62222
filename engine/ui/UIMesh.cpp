/*
 * Builds the triangle lists a graphic draws, grouped into runs of one texture. AddQuad and AddFan
 * both take their batch from BatchFor and write indices relative to that batch's own vertices, so
 * each batch can be drawn alone.
 */
#include "engine/ui/UIMesh.h"

#include <cmath>

namespace engine::ui {

// Only the last batch is compared, which keeps drawing order: textures A, B, A give three batches.
// The reference lasts until another batch is added.
UIBatch& UIMesh::BatchFor(const std::shared_ptr<Texture>& texture) {
    if (m_batches.empty() || m_batches.back().texture != texture) {
        m_batches.push_back(UIBatch{texture, {}, {}});
    }
    return m_batches.back();
}

void UIMesh::AddQuad(const std::shared_ptr<Texture>& texture, const Vec2& min, const Vec2& max,
                     const Vec2& uvMin, const Vec2& uvMax, const Vec4& color) {
    // An empty or inverted rectangle adds nothing, not even a batch.
    if (max.x <= min.x || max.y <= min.y)
        return;
    UIBatch& b = BatchFor(texture);
    auto base = static_cast<uint32_t>(b.vertices.size());
    b.vertices.push_back({Vec3(min.x, min.y, 0.0f), Vec2(uvMin.x, uvMin.y), color});
    b.vertices.push_back({Vec3(min.x, max.y, 0.0f), Vec2(uvMin.x, uvMax.y), color});
    b.vertices.push_back({Vec3(max.x, max.y, 0.0f), Vec2(uvMax.x, uvMax.y), color});
    b.vertices.push_back({Vec3(max.x, min.y, 0.0f), Vec2(uvMax.x, uvMin.y), color});
    // Two triangles share the 0-2 diagonal; with base 4 the indices are 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        b.indices.push_back(base + i);
}

void UIMesh::AddFan(const std::shared_ptr<Texture>& texture, const std::vector<UIVertex>& fan) {
    if (fan.size() < 3)
        return;
    UIBatch& b = BatchFor(texture);
    auto base = static_cast<uint32_t>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), fan.begin(), fan.end());
    // Five vertices give three triangles: 0-1-2, 0-2-3 and 0-3-4.
    for (uint32_t i = 1; i + 1 < fan.size(); ++i) {
        b.indices.push_back(base);
        b.indices.push_back(base + i);
        b.indices.push_back(base + i + 1);
    }
}

float UIMesh::Area() const {
    float area = 0.0f;
    for (const UIBatch& b : m_batches) {
        for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
            Vec3 p0 = b.vertices[b.indices[i]].position;
            Vec3 p1 = b.vertices[b.indices[i + 1]].position;
            Vec3 p2 = b.vertices[b.indices[i + 2]].position;
            // Half the absolute cross product, so winding doesn't matter; overlapping triangles
            // count twice.
            area += 0.5f * std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y));
        }
    }
    return area;
}

}  // namespace engine::ui
