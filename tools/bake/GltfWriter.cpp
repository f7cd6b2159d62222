/*
 * Writes a template as glTF 2.0: a JSON text, one binary buffer and PNG images. WriteMesh appends
 * vertex data to the shared BinaryBuilder while the view and accessor lists grow beside it, and
 * the indices returned on the way are the references stored in the JSON. The meshes must therefore
 * all be added before the buffer's length is put into the document. Positions, normals and node
 * transforms are mirrored in x, and these have to change together or parts would no longer fit
 * their nodes.
 */
#include "tools/bake/GltfWriter.h"

#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "tools/bake/PngFile.h"

namespace bake {

namespace {

using Json = nlohmann::ordered_json;

// glTF uses OpenGL's numbers here: the first two are buffer view targets, the others accessor
// component types.
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
constexpr int kFloat = 5126;
constexpr int kUnsignedInt = 5125;

class BinaryBuilder {
  public:
    // Appends raw data as a new buffer view and returns its index.
    int AddView(const void* data, size_t bytes, int target, Json& views) {
        // Pads to a multiple of 4, since glTF wants floats and 32-bit indices aligned to their
        // size. After 10 bytes, two zeros are added and the view starts at 12; the padding belongs
        // to no view.
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
        const size_t offset = m_bytes.size();
        m_bytes.resize(offset + bytes);
        std::memcpy(m_bytes.data() + offset, data, bytes);
        views.push_back(
            Json{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}, {"target", target}});
        return int(views.size()) - 1;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

  private:
    std::vector<uint8_t> m_bytes;
};

Json Vec(const glm::vec3& v) {
    return Json::array({double(v.x), double(v.y), double(v.z)});
}

// No byteOffset is given, so an accessor starts at the beginning of its view, with its elements
// tightly packed.
int AddAccessor(Json& accessors, int view, int componentType, size_t count, const char* type) {
    accessors.push_back(
        Json{{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
    return int(accessors.size()) - 1;
}

Json WriteMesh(const TemplateMesh& m, BinaryBuilder& bin, Json& views, Json& accessors) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    // Starts inside out, so the first vertex sets both bounds.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i < m.mesh.positions.size(); ++i) {
        const glm::vec3 p = m.mesh.positions[i], n = m.mesh.normals[i];
        positions.push_back({-p.x, p.y, p.z});
        normals.push_back({-n.x, n.y, n.z});
        // glTF counts v from the top of the image, the mesh from the bottom: 0.9375 becomes
        // 0.0625.
        uvs.push_back({m.mesh.uvs[i].x, 1.0f - m.mesh.uvs[i].y});
        // The bounds use the mirrored position: x from -0.2 to 0.5 is recorded as -0.5 to 0.2.
        lo = glm::min(lo, positions.back());
        hi = glm::max(hi, positions.back());
    }
    // Mirroring reverses the winding of a triangle, so the index order has to suit the mirrored
    // positions, not the mesh's own.
    const std::vector<uint32_t> indices = WrittenIndices(m.mesh);
    const size_t n = positions.size();
    const int pos =
        AddAccessor(accessors, bin.AddView(positions.data(), n * 12, kArrayBuffer, views), kFloat, n, "VEC3");
    // glTF requires min and max on position accessors.
    accessors[pos]["min"] = Vec(lo);
    accessors[pos]["max"] = Vec(hi);
    const int nrm =
        AddAccessor(accessors, bin.AddView(normals.data(), n * 12, kArrayBuffer, views), kFloat, n, "VEC3");
    const int tex =
        AddAccessor(accessors, bin.AddView(uvs.data(), n * 8, kArrayBuffer, views), kFloat, n, "VEC2");
    const int idx =
        AddAccessor(accessors, bin.AddView(indices.data(), indices.size() * 4, kElementArrayBuffer, views),
                    kUnsignedInt, indices.size(), "SCALAR");
    // Mode 4 is a triangle list. The material index is used unchanged because WriteGltf keeps the
    // template's order.
    Json primitive{{"attributes", Json{{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", tex}}},
                   {"indices", idx},
                   {"material", m.material},
                   {"mode", 4}};
    return Json{{"name", m.name}, {"primitives", Json::array({primitive})}};
}

// Values equal to glTF's defaults are left out, as is an empty child list, which glTF does not
// allow. A negative mesh index marks a node without a mesh.
Json WriteNode(const TemplateNode& node) {
    Json j{{"name", node.name}};
    if (!node.children.empty())
        j["children"] = node.children;
    if (node.mesh >= 0)
        j["mesh"] = node.mesh;
    if (node.position != glm::vec3(0.0f))
        j["translation"] = Vec({-node.position.x, node.position.y, node.position.z});
    const glm::quat& q = node.rotation;
    // Under the x mirror a turn about x stays and turns about y and z reverse: 90 degrees about y,
    // (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707). glTF stores w last, while glm's
    // constructor takes it first.
    if (q != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        j["rotation"] = Json::array({double(q.x), double(-q.y), double(-q.z), double(q.w)});
    if (node.scale != glm::vec3(1.0f))
        j["scale"] = Vec(node.scale);
    j["extras"] = Json{{"components", node.components}};
    return j;
}

bool WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    out.close();
    // Tested after close, so a failed open, write or final flush is caught by this one check.
    if (!out) {
        engine::Log::System(engine::LogLevel::Error, fmt::format("bake: cannot write {}", path.string()));
        return false;
    }
    return true;
}

}  // namespace

bool WriteGltf(const Template& t, const std::filesystem::path& folder) {
    // Made arrays explicitly, because a default Json is null and an empty list would be written as
    // null.
    Json views = Json::array(), accessors = Json::array(), meshes = Json::array();
    BinaryBuilder bin;
    for (const auto& m : t.meshes)
        meshes.push_back(WriteMesh(m, bin, views, accessors));

    Json nodes = Json::array();
    for (const auto& n : t.nodes)
        nodes.push_back(WriteNode(n));

    Json materials = Json::array(), textures = Json::array(), images = Json::array();
    for (const auto& m : t.materials) {
        Json pbr{{"baseColorFactor", Json::array({m.color.r, m.color.g, m.color.b, m.color.a})},
                 {"metallicFactor", 0.0},
                 {"roughnessFactor", 0.75}};
        // Only materials with an image get a texture, so the two indices can differ: if materials
        // 0 and 2 have images, they use textures 0 and 1.
        if (m.image >= 0) {
            textures.push_back(Json{{"sampler", 0}, {"source", m.image}});
            pbr["baseColorTexture"] = Json{{"index", int(textures.size()) - 1}};
        }
        materials.push_back(Json{{"name", m.name}, {"pbrMetallicRoughness", pbr}});
    }
    for (const auto& name : t.imageNames)
        images.push_back(Json{{"uri", name}});

    const std::string binName = t.name + ".bin";
    // Node 0 is the scene's sole root, so a node has to descend from it to appear.
    Json gltf{
        {"asset", Json{{"version", "2.0"}, {"generator", "potwise-bake"}}},
        {"scene", 0},
        {"scenes", Json::array({Json{{"name", t.name}, {"nodes", Json::array({0})}}})},
        {"nodes", nodes},
        {"meshes", meshes},
        {"materials", materials},
        {"textures", textures},
        {"images", images},
        // Linear filtering with mipmaps, repeating in both directions (the clay grain tiles).
        {"samplers",
         Json::array({Json{{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", 10497}, {"wrapT", 10497}}})},
        {"buffers", Json::array({Json{{"uri", binName}, {"byteLength", bin.Bytes().size()}}})},
        {"bufferViews", views},
        {"accessors", accessors}};

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string text = gltf.dump(1, '\t') + "\n";
    if (!WriteFile(folder / (t.name + ".gltf"), text.data(), text.size()))
        return false;
    if (!WriteFile(folder / binName, bin.Bytes().data(), bin.Bytes().size()))
        return false;
    // images and imageNames run in parallel, and the names are also the URIs in the JSON. An empty
    // encoding counts as failure; files already written remain.
    for (size_t i = 0; i < t.images.size(); ++i) {
        const std::vector<uint8_t> png = EncodePng(t.images[i]);
        if (png.empty() || !WriteFile(folder / t.imageNames[i], png.data(), png.size()))
            return false;
    }
    return true;
}

}  // namespace bake
