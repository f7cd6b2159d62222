#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "tools/bake/Fracture.h"

namespace bake {

// Where a loose shard lies in the loose copy (local to that copy's root).
struct LoosePose {
    glm::vec3 position{0.0f};
    float yawDegrees = 0;
    float scale = 1;
};

// The loose copy stands this far in front of the pot (towards the camera, -Z), so a pick ray reaches
// its shards before it could touch the assembled pot.
float LooseDepth(float potRadius);

// Lays each group's shards out in two columns left and right of the pot, outer face to the camera,
// stacked over the pot's height. Only one group is shown at a time, so groups reuse the same places.
std::vector<LoosePose> LayOutLoose(const std::vector<Shard>& shards, const std::vector<int>& groups,
                                   float potRadius, float potHeight);

}  // namespace bake
