#pragma once

// Reads a baked template back the way the game's loader does: X mirrored back into engine space,
// triangle corners swapped back, so meshes and weights compare with what the game measures.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace baketest {

struct BakedMesh {
    std::vector<glm::vec3> positions;  // engine space
    std::vector<glm::vec3> normals;    // engine space
    std::vector<glm::vec2> uvs;        // as written (glTF, v down)
    std::vector<uint32_t> indices;     // as loaded: each triangle's last two corners swapped back
};

struct BakedNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    int mesh = -1;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};  // engine space
    glm::vec3 scale{1.0f};
    nlohmann::json components;
    const nlohmann::json* Component(const std::string& type) const {
        for (const auto& c : components)
            if (c.value("type", "") == type)
                return &c;
        return nullptr;
    }
};

struct BakedTemplate {
    std::vector<BakedNode> nodes;
    std::vector<BakedMesh> meshes;
    nlohmann::json gltf;

    int Find(const std::string& name) const {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].name == name)
                return int(i);
        return -1;
    }
    glm::mat4 World(int node) const;
    // Shard nodes of one copy in hierarchy order (depth first, self first).
    std::vector<int> PartsInOrder(int copy) const;
};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file);
BakedTemplate LoadBaked(const std::filesystem::path& gltfFile);

}  // namespace baketest
