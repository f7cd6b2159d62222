/*
 * Loads a glTF file and the binary buffer beside it into flat vectors of meshes and nodes, then
 * answers hierarchy questions about them. LoadBaked fills everything in one pass; World climbs the
 * parent indices it set, while PartsInOrder descends the child lists. Nodes refer to each other
 * and to meshes by index, so the vectors must keep their file order.
 */
#include "BakedTemplate.h"

#include <cstring>
#include <functional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace baketest {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

namespace {

// Copies count elements straight from the start of the buffer view. The data must therefore be
// tightly packed, begin at the view's byteOffset and have exactly T's layout; nothing here checks
// the component type or bounds.
template <typename T>
std::vector<T> ReadAccessor(const nlohmann::json& gltf, const std::vector<uint8_t>& bin, int accessor) {
    const auto& a = gltf["accessors"][accessor];
    const auto& v = gltf["bufferViews"][a["bufferView"].get<int>()];
    const size_t count = a["count"].get<size_t>();
    std::vector<T> out(count);
    std::memcpy(out.data(), bin.data() + v["byteOffset"].get<size_t>(), count * sizeof(T));
    return out;
}

glm::vec3 Vec3(const nlohmann::json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

}  // namespace

glm::mat4 BakedTemplate::World(int node) const {
    glm::mat4 m(1.0f);
    // Each ancestor's transform is multiplied on the left, so the node's own scale acts first and
    // the root's translation last. A node of -1 yields identity.
    for (int n = node; n >= 0; n = nodes[n].parent)
        m = glm::translate(glm::mat4(1.0f), nodes[n].position) * glm::mat4_cast(nodes[n].rotation) *
            glm::scale(glm::mat4(1.0f), nodes[n].scale) * m;
    return m;
}

std::vector<int> BakedTemplate::PartsInOrder(int copy) const {
    std::vector<int> out;
    std::function<void(int)> walk = [&](int n) {
        if (nodes[n].Component("ObjectPart"))
            out.push_back(n);
        for (int c : nodes[n].children)
            walk(c);
    };
    walk(copy);
    return out;
}

BakedTemplate LoadBaked(const std::filesystem::path& gltfFile) {
    BakedTemplate t;
    std::ifstream in(gltfFile);
    t.gltf = nlohmann::json::parse(in);
    const std::vector<uint8_t> bin =
        ReadBytes(gltfFile.parent_path() / t.gltf["buffers"][0]["uri"].get<std::string>());
    for (const auto& m : t.gltf["meshes"]) {
        const auto& prim = m["primitives"][0];
        BakedMesh mesh;
        mesh.positions = ReadAccessor<glm::vec3>(t.gltf, bin, prim["attributes"]["POSITION"].get<int>());
        for (auto& p : mesh.positions)
            p.x = -p.x;
        mesh.normals = ReadAccessor<glm::vec3>(t.gltf, bin, prim["attributes"]["NORMAL"].get<int>());
        for (auto& n : mesh.normals)
            n.x = -n.x;
        mesh.uvs = ReadAccessor<glm::vec2>(t.gltf, bin, prim["attributes"]["TEXCOORD_0"].get<int>());
        mesh.indices = ReadAccessor<uint32_t>(t.gltf, bin, prim["indices"].get<int>());
        // Negating X turns each triangle inside out, so the winding is reversed to match: 0,1,2
        // becomes 0,2,1.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        t.meshes.push_back(std::move(mesh));
    }
    const auto& nodes = t.gltf["nodes"];
    // Sized up front because a child's parent may be set before the loop reaches that child.
    t.nodes.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto& j = nodes[i];
        BakedNode& n = t.nodes[i];
        n.name = j["name"].get<std::string>();
        n.mesh = j.value("mesh", -1);
        if (j.contains("translation")) {
            n.position = Vec3(j["translation"]);
            n.position.x = -n.position.x;
        }
        if (j.contains("rotation")) {
            const auto& r = j["rotation"];
            // glTF stores x,y,z,w but glm::quat takes w first. Mirroring X keeps x and w and
            // negates y and z.
            n.rotation =
                glm::quat(r[3].get<float>(), r[0].get<float>(), -r[1].get<float>(), -r[2].get<float>());
        }
        // Scale needs no sign change, since an X mirror commutes with scaling along the axes.
        if (j.contains("scale"))
            n.scale = Vec3(j["scale"]);
        n.components = j["extras"]["components"];
        for (const auto& c : j.value("children", nlohmann::json::array())) {
            n.children.push_back(c.get<int>());
            t.nodes[c.get<int>()].parent = int(i);
        }
    }
    return t;
}

}  // namespace baketest
