#include "tools/bake/Profile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <glm/geometric.hpp>

namespace bake {

namespace {

// Wall control points per family: (height / pot height, radius / widest radius), bottom to rim.
using Controls = std::vector<glm::vec2>;

Controls FamilyControls(const std::string& family, const Recipe& r) {
    const float f = r.foot, n = r.neck, b = r.belly, l = r.lip;
    if (family == "amphora")  // small foot, body widening to a high shoulder, slim neck, flared mouth
        return {{0, f},     {0.08f, f * 1.08f}, {b * 0.45f, 0.72f}, {b, 1.0f}, {b + 0.12f, 0.86f},
                {0.84f, n}, {0.94f, n * 1.04f}, {1.0f, l}};
    if (family == "bowl")  // low and open, widest at the rim
        return {{0, f}, {0.1f, f * 1.25f}, {0.4f, 0.8f}, {0.75f, 0.96f}, {1.0f, 1.0f}};
    if (family == "jar")  // broad straight body, round shoulder, short neck, wide mouth
        return {{0, f}, {0.1f, 0.86f}, {b, 1.0f}, {0.72f, 0.96f}, {0.84f, n}, {0.93f, n}, {1.0f, l}};
    if (family == "jug")  // pear body low down, tall neck opening to the mouth
        return {{0, f},    {0.08f, f * 1.3f},  {b, 1.0f}, {b + 0.28f, 0.72f},
                {0.8f, n}, {0.92f, n * 1.05f}, {1.0f, l}};
    if (family == "urn")  // pedestal foot, stem, wide body, shoulder, flaring rim
        return {{0, f},       {0.05f, f * 0.92f}, {0.11f, f * 0.62f},
                {0.2f, 0.7f}, {b, 1.0f},          {b + 0.22f, 0.88f},
                {0.86f, n},   {0.94f, n * 1.12f}, {1.0f, l}};
    if (family == "bottle")  // round body, long narrow neck
        return {{0, f},     {0.1f, 0.85f}, {b, 1.0f}, {b + 0.16f, 0.9f}, {0.68f, n * 1.4f},
                {0.78f, n}, {0.95f, n},    {1.0f, l}};
    // vase: slender foot, swelling belly, waisted neck, flared lip
    return {{0, f}, {b * 0.5f, 0.8f}, {b, 1.0f}, {b + 0.2f, 0.82f}, {0.8f, n}, {0.9f, n * 1.08f}, {1.0f, l}};
}

// Catmull-Rom through the control points, evaluated at height fraction y.
float RadiusAt(const Controls& c, float y) {
    int i = 0;
    while (i + 2 < int(c.size()) && c[i + 1].x < y)
        ++i;
    const glm::vec2 p1 = c[i], p2 = c[i + 1];
    const glm::vec2 p0 = i > 0 ? c[i - 1] : p1 - (p2 - p1);
    const glm::vec2 p3 = i + 2 < int(c.size()) ? c[i + 2] : p2 + (p2 - p1);
    const float t = std::clamp((y - p1.x) / std::max(1e-6f, p2.x - p1.x), 0.0f, 1.0f);
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2 * p1.y + (-p0.y + p2.y) * t + (2 * p0.y - 5 * p1.y + 4 * p2.y - p3.y) * t2 +
                   (-p0.y + 3 * p1.y - 3 * p2.y + p3.y) * t3);
}

}  // namespace

const std::vector<std::string>& Profile::Families() {
    static const std::vector<std::string> names = {"vase", "amphora", "bowl", "jar", "jug", "urn", "bottle"};
    return names;
}

bool Profile::IsKnownFamily(const std::string& family) {
    const auto& f = Families();
    return std::find(f.begin(), f.end(), family) != f.end();
}

Profile Profile::FromRecipe(const Recipe& recipe) {
    const Controls controls = FamilyControls(recipe.family, recipe);
    const float wall = recipe.wall;
    const float minRadius = 2.5f * wall;
    auto radius = [&](float y) {
        return std::max(minRadius, RadiusAt(controls, y / recipe.height) * recipe.radius);
    };

    // Bottom: flat from the centre, then a rounded heel into the wall.
    const float heel = std::max(2.0f * wall, 0.06f);
    const glm::vec2 wallStart{radius(heel), heel};
    const glm::vec2 centre{wallStart.x - heel, heel};
    std::vector<glm::vec2> outer;
    const int bottomSteps = 10;
    for (int i = 0; i < bottomSteps; ++i)
        outer.push_back({centre.x * float(i) / bottomSteps, 0.0f});
    const int heelSteps = 8;
    for (int i = 0; i < heelSteps; ++i) {
        const float a = -1.5707963f + 1.5707963f * float(i) / heelSteps;
        outer.push_back(centre + heel * glm::vec2(std::cos(a), std::sin(a)));
    }
    const int wallSteps = 160;
    for (int i = 0; i <= wallSteps; ++i) {
        const float y = heel + (recipe.height - heel) * float(i) / wallSteps;
        outer.push_back({radius(y), y});
    }
    Profile p;
    p.m_footArc = 0;
    p.Build(std::move(outer), wall);
    // The wall begins where the heel is half turned.
    p.m_footArc = p.m_length[bottomSteps + heelSteps / 2];
    return p;
}

void Profile::Build(std::vector<glm::vec2> outer, float wall) {
    m_points = std::move(outer);
    m_wall = wall;
    const size_t n = m_points.size();
    m_length.assign(n, 0.0f);
    for (size_t i = 1; i < n; ++i)
        m_length[i] = m_length[i - 1] + glm::length(m_points[i] - m_points[i - 1]);
    // Outward normals: the tangent turned a quarter clockwise, averaged over both neighbours, then
    // smoothed a little so the inner wall has no kinks.
    std::vector<glm::vec2> seg(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const glm::vec2 t = glm::normalize(m_points[i + 1] - m_points[i]);
        seg[i] = {t.y, -t.x};
    }
    m_normals.assign(n, {0, -1});
    for (size_t i = 1; i + 1 < n; ++i)
        m_normals[i] = glm::normalize(seg[i - 1] + seg[i]);
    m_normals[n - 1] = seg[n - 2];
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<glm::vec2> s = m_normals;
        for (size_t i = 1; i + 1 < n; ++i)
            s[i] = glm::normalize(m_normals[i - 1] + 2.0f * m_normals[i] + m_normals[i + 1]);
        m_normals = s;
    }
    m_maxRadius = 0;
    for (const auto& q : m_points)
        m_maxRadius = std::max(m_maxRadius, q.x);
}

int Profile::Segment(float s, float& f) const {
    s = std::clamp(s, 0.0f, Length());
    const auto it = std::upper_bound(m_length.begin(), m_length.end(), s);
    int i = std::clamp(int(it - m_length.begin()) - 1, 0, int(m_length.size()) - 2);
    const float span = m_length[i + 1] - m_length[i];
    f = span > 0 ? (s - m_length[i]) / span : 0.0f;
    return i;
}

float Profile::ArcAtHeight(float y) const {
    for (size_t i = 1; i < m_points.size(); ++i) {
        if (m_points[i].y >= y && m_points[i].y > m_points[i - 1].y) {
            const float f = (y - m_points[i - 1].y) / (m_points[i].y - m_points[i - 1].y);
            return m_length[i - 1] + std::clamp(f, 0.0f, 1.0f) * (m_length[i] - m_length[i - 1]);
        }
    }
    return Length();
}

glm::vec2 Profile::Normal(float s) const {
    float f = 0;
    const int i = Segment(s, f);
    return glm::normalize(m_normals[i] * (1 - f) + m_normals[i + 1] * f);
}

glm::vec2 Profile::At(float s, float d) const {
    float f = 0;
    const int i = Segment(s, f);
    glm::vec2 p = m_points[i] * (1 - f) + m_points[i + 1] * f;
    if (d != 0)
        p -= d * m_wall * Normal(s);
    // The inner wall meets the axis at the bottom centre; never cross it.
    p.x = std::max(0.0f, p.x);
    return p;
}

}  // namespace bake
