#pragma once

#include <algorithm>

#include "engine/core/MathTypes.h"

namespace engine {

template <class S>
class FieldList;

// An axis-aligned rectangle: x, y of its minimum corner, then its size. Screen rectangles are in
// pixels from the bottom-left corner; texture rectangles in texture coordinates.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    float XMin() const { return std::min(x, x + width); }
    float YMin() const { return std::min(y, y + height); }
    float XMax() const { return std::max(x, x + width); }
    float YMax() const { return std::max(y, y + height); }
    Vec2 Min() const { return {XMin(), YMin()}; }
    Vec2 Max() const { return {XMax(), YMax()}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Minimum edges included, maximum edges excluded.
    bool Contains(const Vec2& p) const {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    bool operator==(const Rect& o) const = default;

    // Authored as {"m_x", "m_y", "m_width", "m_height"}.
    static void Fields(FieldList<Rect>& f);
};

// Whole pixels [x0, x1) × [y0, y1) of a picture or a target.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

}  // namespace engine
