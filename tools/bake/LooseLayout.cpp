#include "tools/bake/LooseLayout.h"

#include <algorithm>
#include <cmath>

namespace bake {

namespace {

// Loose shards lie a little smaller than their places, big ones more so, so the layout beside the
// pot stays narrow enough for a portrait screen; a dragged shard grows to its place's size.
constexpr float kLooseScale = 0.8f;
constexpr float kLooseMinScale = 0.45f;
constexpr float kLooseMaxExtent = 0.95f;  // widest side of a loose shard
constexpr float kGap = 0.5f;              // between stacked shards
constexpr float kPotMargin = 0.55f;       // between the pot and a column

// Bounds of a shard turned by yaw (degrees, engine convention) and scaled.
void TurnedExtent(const Mesh& mesh, float yawDegrees, float scale, glm::vec3& lo, glm::vec3& hi) {
    const glm::quat q = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    lo = glm::vec3(1e9f);
    hi = glm::vec3(-1e9f);
    for (const auto& p : mesh.positions) {
        const glm::vec3 t = q * (p * scale);
        lo = glm::min(lo, t);
        hi = glm::max(hi, t);
    }
}

}  // namespace

float LooseDepth(float potRadius) {
    return -(potRadius + 0.7f);
}

std::vector<LoosePose> LayOutLoose(const std::vector<Shard>& shards, const std::vector<int>& groups,
                                   float potRadius, float potHeight) {
    std::vector<LoosePose> poses(shards.size());
    const int groupCount = shards.empty() ? 0 : *std::max_element(groups.begin(), groups.end()) + 1;
    for (int g = 0; g < groupCount; ++g) {
        // Columns: 0 left, 1 right; shards alternate between them in index order.
        std::vector<int> column[2];
        int n = 0;
        for (size_t i = 0; i < shards.size(); ++i)
            if (groups[i] == g)
                column[n++ % 2].push_back(int(i));
        for (int side = 0; side < 2; ++side) {
            std::vector<glm::vec3> lo(column[side].size()), hi(column[side].size());
            float stack = 0, width = 0;
            for (size_t k = 0; k < column[side].size(); ++k) {
                const int i = column[side][k];
                // Turn the outer face towards the camera: u's outward direction onto -Z.
                float yaw = std::fmod(360.0f * shards[i].uMid + 180.0f, 360.0f);
                if (yaw < 0)
                    yaw += 360.0f;
                poses[i].yawDegrees = yaw;
                TurnedExtent(shards[i].mesh, yaw, 1.0f, lo[k], hi[k]);
                const float extent = std::max(hi[k].x - lo[k].x, hi[k].y - lo[k].y);
                poses[i].scale = std::clamp(kLooseMaxExtent / extent, kLooseMinScale, kLooseScale);
                TurnedExtent(shards[i].mesh, yaw, poses[i].scale, lo[k], hi[k]);
                stack += hi[k].y - lo[k].y + (k ? kGap : 0.0f);
                width = std::max(width, hi[k].x - lo[k].x);
            }
            const float sign = side == 0 ? -1.0f : 1.0f;
            const float x = sign * (potRadius + kPotMargin + 0.5f * width);
            float top = 0.5f * potHeight + 0.5f * stack;
            for (size_t k = 0; k < column[side].size(); ++k) {
                const int i = column[side][k];
                const float y = top - hi[k].y;
                // Centre the shard's turned bounds on the column and keep its front on the copy's plane.
                poses[i].position = {x - 0.5f * (lo[k].x + hi[k].x), y, -lo[k].z};
                top -= hi[k].y - lo[k].y + kGap;
            }
        }
    }
    return poses;
}

}  // namespace bake
