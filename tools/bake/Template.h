#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "tools/bake/Mesh.h"

namespace bake {

// An RGBA8 picture, rows from the top (as PNG stores them).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct TemplateMaterial {
    std::string name;
    glm::vec4 color{1.0f};
    int image = -1;  // index into Template::images, or none
};

struct TemplateMesh {
    std::string name;
    Mesh mesh;
    int material = 0;
};

// A scene object of the template, in engine space (left-handed); the writer converts to glTF.
struct TemplateNode {
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int mesh = -1;
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    std::vector<int> children;
};

// One level template: nodes[0] is the root, named after the template.
struct Template {
    std::string name;
    std::vector<TemplateNode> nodes;
    std::vector<TemplateMesh> meshes;
    std::vector<TemplateMaterial> materials;
    std::vector<Image> images;
    std::vector<std::string> imageNames;  // file names, beside the .gltf
};

}  // namespace bake
