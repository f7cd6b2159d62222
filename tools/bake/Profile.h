#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "tools/bake/Recipe.h"

namespace bake {

// The pot's outer section in the (radius, height) half plane, from the centre of the bottom out to
// the foot and up to the rim, with its inner wall one wall thickness inside. Points are addressed by
// arc length s along the outer line (0 at the bottom centre, Length() at the rim).
class Profile {
  public:
    // The lathe profile of the recipe's shape family; unknown families fall back to "vase".
    static Profile FromRecipe(const Recipe& recipe);
    static bool IsKnownFamily(const std::string& family);
    static const std::vector<std::string>& Families();

    float Length() const { return m_length.back(); }
    float FootArc() const { return m_footArc; }  // where the bottom turns into the wall
    float Wall() const { return m_wall; }
    float MaxRadius() const { return m_maxRadius; }
    float Height() const { return m_points.back().y; }

    // Point at arc length s and depth d (0 on the outer surface, 1 on the inner one).
    glm::vec2 At(float s, float d) const;
    // Arc length where the outer wall first reaches height y (the rim when it never does).
    float ArcAtHeight(float y) const;
    // Outward unit normal of the outer line at s.
    glm::vec2 Normal(float s) const;

  private:
    void Build(std::vector<glm::vec2> outer, float wall);
    int Segment(float s, float& f) const;

    std::vector<glm::vec2> m_points;
    std::vector<glm::vec2> m_normals;
    std::vector<float> m_length;
    float m_footArc = 0;
    float m_wall = 0;
    float m_maxRadius = 0;
};

}  // namespace bake
