/*
 * Builds the vertices and texture coordinates that draw one image inside its element's rectangle.
 * PopulateMesh reads the rectangle and the final colour, then hands both to the builder for the
 * image's type, which appends quads or a fan to the mesh. Builders fall back on one another:
 * slicing without a border becomes a simple image, and a radial fill has its own builder.
 * Positions are local to the element, while texture coordinates come from fractions of a rectangle
 * or of the sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

// The point where a ray from the centre at this angle (radians) leaves the rectangle.
Vec2 EdgePoint(const UIRect& rect, float angle) {
    Vec2 c = rect.Center();
    Vec2 half = rect.Size() * 0.5f;
    Vec2 d(std::cos(angle), std::sin(angle));
    // An axis the ray barely moves along gets a huge distance, so the other axis decides and
    // nothing divides by zero. In a 200 by 100 rectangle, 45 degrees gives about 141 and 71; the
    // smaller wins, 50 right and 50 up from the centre.
    float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

}  // namespace

void Image::SetFillAmount(float amount) {
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

std::shared_ptr<Texture> Image::DrawTexture() const {
    // A sprite takes precedence over a plain texture; UvAt makes the same choice, and the two must
    // agree.
    if (m_sprite)
        return m_sprite->Texture();
    return m_texture;
}

Vec2 Image::UvAt(const Vec2& fraction) const {
    if (m_sprite)
        return m_sprite->Uv(fraction);
    return Vec2(m_uvRect.x, m_uvRect.y) + fraction * Vec2(m_uvRect.width, m_uvRect.height);
}

void Image::PopulateMesh(UIMesh& mesh) {
    RectTransform* rt = GetRectTransform();
    if (!rt)
        return;
    UIRect rect = rt->Rect();
    Vec4 color = DrawColor();
    switch (m_type) {
        case Type::Simple:
            AddSimple(mesh, rect, color);
            break;
        case Type::Sliced:
            AddSliced(mesh, rect, color);
            break;
        case Type::Filled:
            AddFilled(mesh, rect, color);
            break;
    }
}

void Image::AddMappedQuad(UIMesh& mesh, const UIRect& rect, const Vec2& min, const Vec2& max,
                          const Vec4& color) {
    Vec2 size = rect.Size();
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    // Mapping by position crops the picture instead of squeezing it: a quad over the left 50 of
    // 200 units shows only the left quarter.
    Vec2 f0 = (min - rect.min) / size;
    Vec2 f1 = (max - rect.min) / size;
    mesh.AddQuad(DrawTexture(), min, max, UvAt(f0), UvAt(f1), color);
}

void Image::AddSimple(UIMesh& mesh, const UIRect& rect, const Vec4& color) {
    UIRect drawn = rect;
    if (m_preserveAspect && m_sprite && m_sprite->Size().x > 0.0f && m_sprite->Size().y > 0.0f) {
        float aspect = m_sprite->Size().x / m_sprite->Size().y;
        Vec2 size = rect.Size();
        // The tighter side limits the size: a 2:1 sprite in a 100 by 100 rectangle becomes 100 by
        // 50, centred.
        Vec2 fitted =
            size.x / size.y > aspect ? Vec2(size.y * aspect, size.y) : Vec2(size.x, size.x / aspect);
        drawn.min = rect.Center() - fitted * 0.5f;
        drawn.max = drawn.min + fitted;
    }
    // A sprite shown through its outline: only the part that shows is shaded.
    const std::vector<Vec2>* outline = m_sprite ? &m_sprite->Outline() : nullptr;
    if (outline && !outline->empty() && DrawTexture() == m_sprite->Texture()) {
        std::vector<UIVertex> fan;
        fan.reserve(outline->size());
        for (const Vec2& f : *outline)
            fan.push_back({Vec3(drawn.min + f * drawn.Size(), 0.0f), UvAt(f), color});
        mesh.AddFan(DrawTexture(), fan);
        return;
    }
    mesh.AddQuad(DrawTexture(), drawn.min, drawn.max, UvAt(Vec2(0.0f)), UvAt(Vec2(1.0f)), color);
}

void Image::AddSliced(UIMesh& mesh, const UIRect& rect, const Vec4& color) {
    if (!m_sprite || m_sprite->Border() == Vec4(0.0f)) {
        AddSimple(mesh, rect, color);
        return;
    }
    const Vec4& borderPx = m_sprite->Border();  // left, bottom, right, top
    Vec2 spriteSize = m_sprite->Size();
    // The lower bound keeps a zero or negative multiplier from dividing by zero or flipping the
    // borders.
    Vec4 border = borderPx / std::max(m_pixelsPerUnitMultiplier, 1e-4f);
    // Borders wider than the rectangle shrink together so the corners still meet.
    Vec2 size = rect.Size();
    // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each, leaving a middle column of no
    // width.
    float sx = border.x + border.z > size.x ? size.x / (border.x + border.z) : 1.0f;
    float sy = border.y + border.w > size.y ? size.y / (border.y + border.w) : 1.0f;
    float xs[4] = {rect.min.x, rect.min.x + border.x * sx, rect.max.x - border.z * sx, rect.max.x};
    float ys[4] = {rect.min.y, rect.min.y + border.y * sy, rect.max.y - border.w * sy, rect.max.y};
    // These use the unshrunk border, so a corner squeezed on screen still shows its whole artwork.
    float us[4] = {0.0f, borderPx.x / spriteSize.x, 1.0f - borderPx.z / spriteSize.x, 1.0f};
    float vs[4] = {0.0f, borderPx.y / spriteSize.y, 1.0f - borderPx.w / spriteSize.y, 1.0f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            mesh.AddQuad(DrawTexture(), Vec2(xs[i], ys[j]), Vec2(xs[i + 1], ys[j + 1]),
                         m_sprite->Uv(Vec2(us[i], vs[j])), m_sprite->Uv(Vec2(us[i + 1], vs[j + 1])), color);
        }
    }
}

void Image::AddFilled(UIMesh& mesh, const UIRect& rect, const Vec4& color) {
    if (m_fillAmount <= 0.0f)
        return;
    if (m_fillMethod == FillMethod::Radial360) {
        AddRadial(mesh, rect, color);
        return;
    }
    Vec2 min = rect.min;
    Vec2 max = rect.max;
    if (m_fillMethod == FillMethod::Horizontal) {
        float w = rect.Width() * m_fillAmount;
        // Any origin other than right fills from the left.
        if (m_fillOrigin == kOriginRight)
            min.x = max.x - w;
        else
            max.x = min.x + w;
    } else {
        float h = rect.Height() * m_fillAmount;
        if (m_fillOrigin == kOriginTop)
            min.y = max.y - h;
        else
            max.y = min.y + h;
    }
    AddMappedQuad(mesh, rect, min, max, color);
}

void Image::AddRadial(UIMesh& mesh, const UIRect& rect, const Vec4& color) {
    Vec2 size = rect.Size();
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    if (m_fillAmount >= 1.0f) {
        AddMappedQuad(mesh, rect, rect.min, rect.max, color);
        return;
    }
    // Origins bottom, right, top, left as angles; the sweep runs clockwise (decreasing angle) or not.
    const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    // An origin outside 0 to 3 takes the nearest valid one, keeping the index inside the table.
    float start = starts[std::clamp(m_fillOrigin, 0, 3)];
    float sweep = m_fillAmount * 2.0f * kPi;
    float dir = m_fillClockwise ? -1.0f : 1.0f;
    // Along the sweep: its start, every corner inside it, its end.
    std::vector<float> steps = {0.0f};
    Vec2 half = size * 0.5f;
    for (Vec2 corner :
         {Vec2(half.x, half.y), Vec2(-half.x, half.y), Vec2(-half.x, -half.y), Vec2(half.x, -half.y)}) {
        // Adding two full turns keeps the value positive, since fmod keeps the sign of its input.
        // Clockwise from the top of a square, the top-right corner lies an eighth of a turn along.
        float along = std::fmod(dir * (std::atan2(corner.y, corner.x) - start) + 4.0f * kPi, 2.0f * kPi);
        // Without the corners inside the sweep, the fan would cut straight across them. Strict
        // comparisons leave out a corner that coincides with the start or end.
        if (along > 0.0f && along < sweep)
            steps.push_back(along);
    }
    steps.push_back(sweep);
    // The corners were visited in a fixed order, but the fan needs its rim points in sweep order.
    std::sort(steps.begin(), steps.end());
    std::vector<UIVertex> fan;
    auto vertex = [&](Vec2 p) { fan.push_back({Vec3(p, 0.0f), UvAt((p - rect.min) / size), color}); };
    vertex(rect.Center());
    for (float s : steps)
        vertex(EdgePoint(rect, start + dir * s));
    mesh.AddFan(DrawTexture(), fan);
}

}  // namespace engine::ui
