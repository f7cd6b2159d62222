/*
 * Computes signed distances for the shapes that need more than a line or two of maths. The
 * functions keep no state: each moves the point into the shape's own frame or walks its edges, and
 * returns a distance that Coverage can turn into pixel alpha.
 */
#include "tools/genassets/Sdf.h"

namespace genassets::sdf {

float Star5(vec2 p, vec2 c, float r, float rf) {
    const vec2 k1(0.809016994375f, -0.587785252292f);
    const vec2 k2(-k1.x, k1.y);
    p -= c;
    p.y = -p.y;  // the formula is written with y up
    p.x = std::abs(p.x);
    // Mirroring across two lines folds all five points onto one half-point, so a single edge is
    // left to measure.
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0f, 1.0f);
    float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    float s = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (s > 0.0f ? 1.0f : -1.0f);
}

float Arc(vec2 p, vec2 c, vec2 dir, float aperture, float ra, float rb) {
    // Rotate so dir points along +y, then fold about that axis.
    p -= c;
    vec2 q(p.x * dir.y - p.y * dir.x, p.x * dir.x + p.y * dir.y);
    q.x = std::abs(q.x);
    vec2 sc(std::sin(aperture), std::cos(aperture));
    // Past the aperture the nearest spot is the arc's end point, which gives the stroke round
    // caps.
    float d = (sc.y * q.x > sc.x * q.y) ? glm::length(q - sc * ra) : std::abs(glm::length(q) - ra);
    return d - rb;
}

float Polygon(vec2 p, const std::vector<vec2>& v) {
    // Needs at least one vertex, and neighbouring vertices must differ, since each edge is divided
    // by its squared length.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        vec2 e = v[j] - v[i];
        vec2 w = p - v[i];
        vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Each edge crossing the point's row on one side flips the sign, so an odd count means
        // inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace genassets::sdf
