/*
 * Turns glTF text into a Prefab, or into one error text. Load and LoadFromMemory both end in
 * Parse, which checks the JSON depth and every buffer and image address before tinygltf opens
 * anything, then hands the parsed model to Finish. There a TreeBuilder creates the objects with
 * poses, meshes and materials, next the components listed in the extras, and last their fields.
 * Code below Parse and Finish reports bad data by throwing a Refusal, which those two catch and
 * turn into the error text, so a half-built tree is never returned.
 */
#include "engine/scene/GltfTemplate.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>

#include <fmt/format.h>
#include <tiny_gltf.h>
#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/AuthoredData.h"
#include "engine/scene/EngineKinds.h"
#include "engine/scene/JsonDepth.h"

namespace engine {
namespace {

// Bounds the recursion of TreeBuilder::Fill. A root counts as depth 0, so a node at depth 64 is
// still accepted and one at 65 is refused.
constexpr int kMaxDepth = 64;
// A template file, and each buffer or image file beside it, may be at most this large.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// As for scene and prefab files.
constexpr int kMaxJsonDepth = 200;

// Thrown by value and not derived from std::exception, so every place that calls refusing code
// needs a handler for this type of its own.
struct Refusal {
    std::string text;
};

// Ends the current build by throwing. With node "Base" and why "positions are not floats" the text
// is "node 'Base': positions are not floats"; an empty node leaves the reason alone, for problems
// that belong to the file as a whole.
[[noreturn]] void Refuse(const std::string& node, const std::string& why) {
    throw Refusal{node.empty() ? why : "node '" + node + "': " + why};
}

// --- Reading accessors safely -------------------------------------------------------------------

size_t ComponentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return 4;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        // Zero marks a type that is not read here, signed bytes and shorts among them. The
        // AccessorView constructor refuses it, so no element size of zero gets past that point.
        default:
            return 0;
    }
}

// The bytes of element i of an accessor, after checking the whole accessor lies inside its buffer.
class AccessorView {
  public:
    // Every index taken from the file is range-checked before it is used: accessor, then buffer
    // view, then buffer. Once the constructor returns, Float and Index may read any i below
    // Count() without further checks.
    AccessorView(const tinygltf::Model& model, int index, int wantType, const std::string& node,
                 const char* what) {
        if (index < 0 || index >= static_cast<int>(model.accessors.size()))
            Refuse(node, std::string(what) + " accessor missing");
        const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
        if (a.type != wantType)
            Refuse(node, std::string(what) + " has the wrong element type");
        if (a.sparse.isSparse)
            Refuse(node, std::string(what) + " is sparse, which templates do not use");
        m_componentType = a.componentType;
        m_components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        size_t size = ComponentSize(a.componentType);
        if (size == 0 || m_components <= 0)
            Refuse(node, std::string(what) + " has an unsupported component type");
        m_elementSize = size * static_cast<size_t>(m_components);
        m_count = a.count;
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) {
            Refuse(node, std::string(what) + " has no buffer view");
        }
        const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
            Refuse(node, std::string(what) + " names no buffer");
        }
        const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
        // A byteStride of 0 means tightly packed elements. Interleaved data gives a larger stride,
        // for example 32 bytes between positions that are 12 bytes long.
        m_stride = view.byteStride ? view.byteStride : m_elementSize;
        if (m_stride < m_elementSize)
            Refuse(node, std::string(what) + " has a stride shorter than its elements");
        const size_t start = view.byteOffset + a.byteOffset;
        // The last element needs its own bytes but no padding after it. Four float VEC3 with
        // stride 32 need 32 * 3 + 12 = 108 bytes, not 128. A count of 0 is handled apart because
        // m_count - 1 would wrap around.
        const size_t need = m_count == 0 ? 0 : m_stride * (m_count - 1) + m_elementSize;
        // The sizes are unsigned, so each offset is compared with its limit before it is
        // subtracted from it. Reordering these tests would let a subtraction wrap to a huge number
        // and pass. The view must fit its buffer, and the accessor must fit the view.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset ||
            a.byteOffset > view.byteLength || need > view.byteLength - a.byteOffset) {
            Refuse(node, std::string(what) + " reaches past the end of its buffer");
        }
        m_data = data.data() + start;
    }

    size_t Count() const { return m_count; }

    // Component c of element i. It assumes 4-byte floats, so callers test IsFloat() first, and c
    // must stay below the component count of the requested type.
    float Float(size_t i, int c) const {
        float v = 0.0f;
        // Copied with memcpy because the offsets come from the file and need not be aligned for a
        // float.
        std::memcpy(&v, m_data + i * m_stride + static_cast<size_t>(c) * 4, 4);
        return v;
    }
    // Widens an index of 1, 2 or 4 bytes to 32 bits. Callers test IsIndex() first; the default
    // branch then means an unsigned byte.
    uint32_t Index(size_t i) const {
        const uint8_t* p = m_data + i * m_stride;
        switch (m_componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            default:
                return *p;
        }
    }
    bool IsFloat() const { return m_componentType == TINYGLTF_COMPONENT_TYPE_FLOAT; }
    // Excluding float is enough here, since the constructor has already refused the signed types.
    bool IsIndex() const { return m_componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && m_components == 1; }

  private:
    // Points into the buffer of the tinygltf::Model, which must outlive this view. Nothing is
    // copied.
    const uint8_t* m_data = nullptr;
    size_t m_count = 0;
    size_t m_stride = 0;
    size_t m_elementSize = 0;
    int m_componentType = 0;
    int m_components = 0;
};

Vec3 FiniteVec3(const AccessorView& v, size_t i, const std::string& node, const char* what) {
    Vec3 p(v.Float(i, 0), v.Float(i, 1), v.Float(i, 2));
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        Refuse(node, std::string(what) + " is not finite");
    return p;
}

// An optional per-vertex attribute: none when absent; refused when it does not match the positions or
// holds a value that is not finite.
template <class T, class Convert>
std::vector<T> ReadPerVertex(const tinygltf::Model& model, const tinygltf::Primitive& prim,
                             const char* attribute, int type, size_t vertexCount, const std::string& node,
                             const std::string& what, Convert convert) {
    std::vector<T> out;
    auto found = prim.attributes.find(attribute);
    // The empty result is meaningful to ReadMesh: it recalculates missing normals and leaves
    // missing texture coordinates unset.
    if (found == prim.attributes.end())
        return out;
    AccessorView view(model, found->second, type, node, attribute);
    // Only float attributes are read, so texture coordinates stored as normalized integers are
    // refused. Equal counts keep element i belonging to vertex i.
    if (!view.IsFloat() || view.Count() != vertexCount)
        Refuse(node, what + " do not match the positions");
    out.resize(view.Count());
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = convert(view, i);
        // T::length() is the number of components of the vector type, 2 for Vec2 and 3 for Vec3.
        // The test runs on the converted value, which is what the mesh will receive.
        for (int c = 0; c < T::length(); ++c) {
            if (!std::isfinite(out[i][c]))
                Refuse(node, what + " are not finite");
        }
    }
    return out;
}

// --- Meshes and materials ------------------------------------------------------------------------

std::shared_ptr<Mesh> ReadMesh(const tinygltf::Model& model, int index, const std::string& node) {
    const tinygltf::Mesh& gm = model.meshes[static_cast<size_t>(index)];
    // AttachMesh relies on this when it takes the material from primitives[0] without looking at
    // the size.
    if (gm.primitives.size() != 1)
        Refuse(node, "a template mesh has exactly one primitive");
    const tinygltf::Primitive& prim = gm.primitives[0];
    // -1 is the value tinygltf gives a primitive whose mode was never set, and it is taken as
    // triangles, the glTF default.
    if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
        Refuse(node, "the mesh is not made of triangles");
    auto position = prim.attributes.find("POSITION");
    if (position == prim.attributes.end())
        Refuse(node, "the mesh has no positions");
    AccessorView positions(model, position->second, TINYGLTF_TYPE_VEC3, node, "POSITION");
    if (!positions.IsFloat())
        Refuse(node, "positions are not floats");

    std::vector<Vec3> vertices(positions.Count());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vec3 p = FiniteVec3(positions, i, node, "a position");
        // Mirrors X, so (2, 3, 4) becomes (-2, 3, 4).
        vertices[i] = Vec3(-p.x, p.y, p.z);
    }
    // Normals are mirrored like positions; texture v runs upwards here.
    std::vector<Vec3> normals =
        ReadPerVertex<Vec3>(model, prim, "NORMAL", TINYGLTF_TYPE_VEC3, vertices.size(), node, "normals",
                            [](const AccessorView& view, size_t i) {
                                return Vec3(-view.Float(i, 0), view.Float(i, 1), view.Float(i, 2));
                            });
    std::vector<Vec2> uvs = ReadPerVertex<Vec2>(
        model, prim, "TEXCOORD_0", TINYGLTF_TYPE_VEC2, vertices.size(), node, "texture coordinates",
        [](const AccessorView& view, size_t i) { return Vec2(view.Float(i, 0), 1.0f - view.Float(i, 1)); });
    std::vector<uint32_t> triangles;
    if (prim.indices >= 0) {
        AccessorView view(model, prim.indices, TINYGLTF_TYPE_SCALAR, node, "indices");
        if (!view.IsIndex())
            Refuse(node, "indices are not unsigned integers");
        triangles.resize(view.Count());
        for (size_t i = 0; i < triangles.size(); ++i)
            triangles[i] = view.Index(i);
    } else {
        // Without indices the vertices are used in file order, three to a triangle: 6 vertices
        // give 0 1 2 and 3 4 5. The checks and the corner swap below then treat both cases alike.
        triangles.resize(vertices.size());
        for (size_t i = 0; i < triangles.size(); ++i)
            triangles[i] = static_cast<uint32_t>(i);
    }
    if (triangles.size() % 3 != 0)
        Refuse(node, "the index count is not a multiple of three");
    // Checked before the mesh gets the list, as RecalculateNormals and rendering look vertices up
    // by these numbers.
    for (uint32_t i : triangles) {
        if (i >= vertices.size())
            Refuse(node, "an index names no vertex");
    }
    // The mirror turned the winding over; swapping the last two corners turns it back.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        std::swap(triangles[t + 1], triangles[t + 2]);

    auto mesh = std::make_shared<Mesh>(gm.name);
    mesh->SetVertices(std::move(vertices));
    if (!normals.empty())
        mesh->SetNormals(std::move(normals));
    if (!uvs.empty())
        mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    // Comes after SetVertices and SetTriangles, because the normals are worked out from both. The
    // winding must have been swapped back by then, or they would point inwards.
    if (mesh->Normals().empty())
        mesh->RecalculateNormals();
    return mesh;
}

// Follows texture to image, checking each index. The caller passes a description of the material,
// since no single node can be blamed.
std::shared_ptr<Texture2D> ReadTexture(const tinygltf::Model& model, int textureIndex,
                                       const std::string& what) {
    if (textureIndex < 0 || textureIndex >= static_cast<int>(model.textures.size()))
        Refuse("", what + " names no texture");
    int source = model.textures[static_cast<size_t>(textureIndex)].source;
    if (source < 0 || source >= static_cast<int>(model.images.size()))
        Refuse("", what + " names no image");
    const tinygltf::Image& image = model.images[static_cast<size_t>(source)];
    // Pixels are four bytes each, so a 16 x 8 image must hold exactly 512 bytes. The size is
    // compared before the pixels are handed on with their width and height.
    if (image.width <= 0 || image.height <= 0 || image.bits != 8 || image.component != 4 ||
        image.image.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Refuse("", what + " has an image that could not be read as 8-bit RGBA");
    }
    // glTF images run top-down; our textures bottom-up, matching v' = 1 - v.
    auto texture = Texture2D::FromPixels(image.width, image.height, image.image, true);
    if (texture)
        texture->SetName(image.name.empty() ? image.uri : image.name);
    return texture;
}

// Takes over base color, base color texture, blending and sidedness; other glTF material values
// are not read. The index must be in range, which AttachMesh checks.
std::shared_ptr<Material> ReadMaterial(const tinygltf::Model& model, int index) {
    const tinygltf::Material& gm = model.materials[static_cast<size_t>(index)];
    auto material = std::make_shared<Material>("Potwise/Lit");
    material->SetName(gm.name);
    const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
    // Any other size leaves the color the new Material starts with.
    if (f.size() == 4) {
        material->SetColor(Vec4(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                static_cast<float>(f[3])));
    }
    if (gm.pbrMetallicRoughness.baseColorTexture.index >= 0) {
        material->SetMainTexture(
            ReadTexture(model, gm.pbrMetallicRoughness.baseColorTexture.index, "material '" + gm.name + "'"));
    }
    // Only "BLEND" changes the blend mode; "OPAQUE" and "MASK" both keep the material's initial
    // one.
    if (gm.alphaMode == "BLEND")
        material->SetBlend(BlendMode::Transparent);
    if (gm.doubleSided)
        material->SetDoubleSided(true);
    return material;
}

// --- Poses ----------------------------------------------------------------------------------------

void ReadPose(const tinygltf::Node& n, Transform& t, const std::string& node) {
    auto finite = [&](const std::vector<double>& v) {
        for (double d : v) {
            if (!std::isfinite(d))
                Refuse(node, "its pose is not finite");
        }
    };
    // The mirroring below works on separate translation, rotation and scale, so a node that has a
    // matrix is refused rather than taken apart.
    if (!n.matrix.empty())
        Refuse(node, "poses are given as translation, rotation and scale, not as a matrix");
    if (!n.translation.empty()) {
        if (n.translation.size() != 3)
            Refuse(node, "translation needs 3 numbers");
        finite(n.translation);
        t.SetLocalPosition(Vec3(-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                static_cast<float>(n.translation[2])));
    }
    if (!n.rotation.empty()) {
        if (n.rotation.size() != 4)
            Refuse(node, "rotation needs 4 numbers");
        finite(n.rotation);
        // glTF stores (x, y, z, w); mirrored: (x, -y, -z, w). GLM's constructor takes w first.
        Quat q(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
               -static_cast<float>(n.rotation[1]), -static_cast<float>(n.rotation[2]));
        // A quaternion of near-zero length stands for no rotation and cannot be normalized. A
        // quarter turn about Y, (0, 0.707, 0, 0.707), has length 1 and arrives here as x 0, y
        // -0.707, z 0, w 0.707.
        if (glm::length(q) < 1e-6f)
            Refuse(node, "rotation is not a rotation");
        t.SetLocalRotation(q);
    }
    if (!n.scale.empty()) {
        if (n.scale.size() != 3)
            Refuse(node, "scale needs 3 numbers");
        finite(n.scale);
        // Scale keeps its signs: mirroring X before and after an axis-aligned scale cancels out.
        t.SetLocalScale(Vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                             static_cast<float>(n.scale[2])));
    }
}

// --- Building the tree ----------------------------------------------------------------------------

struct Built {
    GameObject* object;
    const tinygltf::Node* node;
    std::string name;
};

// Builds one tree from one model. The visited nodes, names and caches pile up over a build, so an
// instance serves for a single Build call, and the model must outlive it.
class TreeBuilder {
  public:
    TreeBuilder(const tinygltf::Model& model, const GltfTemplate::Options& options)
        : m_model(model), m_options(options) {}

    // Creates all objects first, then all components, then all fields. If any step refuses, the
    // exception destroys root and with it the partial tree.
    std::unique_ptr<GameObject> Build(const std::string& fallbackName) {
        std::vector<int> roots = RootNodes();
        if (roots.empty())
            Refuse("", "the file has no nodes");
        std::unique_ptr<GameObject> root;
        // A single root node becomes the prefab's root itself. With several, an extra parent
        // called fallbackName holds them; it is not a node of the file, so it is not in m_byName
        // and no reference can name it.
        if (roots.size() == 1) {
            root = GameObject::CreateDetached(NodeName(roots[0]));
            Fill(*root, roots[0], 0);
        } else {
            root = GameObject::CreateDetached(fallbackName);
            for (int r : roots)
                Fill(*root->CreateChild(NodeName(r)), r, 0);
        }
        MakeComponents();
        ApplyFields();
        return root;
    }

  private:
    std::vector<int> RootNodes() const {
        if (!m_model.scenes.empty()) {
            // tinygltf leaves defaultScene at -1 when the file names none, and then the first
            // scene is used. Nodes outside the chosen scene are not built.
            int s = m_model.defaultScene >= 0 ? m_model.defaultScene : 0;
            if (s >= static_cast<int>(m_model.scenes.size()))
                Refuse("", "the default scene does not exist");
            return m_model.scenes[static_cast<size_t>(s)].nodes;
        }
        // Without scenes, the roots are the nodes that no other node lists as a child. If node 0
        // of three has child 2, the roots are 0 and 1. Nodes that only form a cycle give no root,
        // and Build refuses the file.
        std::set<int> children;
        for (const auto& n : m_model.nodes)
            children.insert(n.children.begin(), n.children.end());
        std::vector<int> roots;
        for (int i = 0; i < static_cast<int>(m_model.nodes.size()); ++i) {
            if (!children.count(i))
                roots.push_back(i);
        }
        return roots;
    }

    std::string NodeName(int index) const {
        // Also guards the callers: Fill and Build pass indices straight from the file and ask for
        // the name before they touch the node.
        if (index < 0 || index >= static_cast<int>(m_model.nodes.size()))
            Refuse("", "a node index is out of range");
        const std::string& name = m_model.nodes[static_cast<size_t>(index)].name;
        // An unnamed node at index 5 is called "node5". It takes part in the uniqueness check like
        // any other name.
        return name.empty() ? "node" + std::to_string(index) : name;
    }

    // Sets up an object that its caller has already created, then creates and fills the children
    // in file order. The object is entered in the lists before the children, which gives m_built
    // its parents-first order.
    void Fill(GameObject& object, int index, int depth) {
        const std::string name = NodeName(index);
        if (depth > kMaxDepth)
            Refuse(name, "the node tree is nested too deeply");
        // Stops cycles as well as a node listed under two parents; both would otherwise produce
        // the same node more than once.
        if (!m_visited.insert(index).second)
            Refuse(name, "the node appears twice in the tree");
        // Names must be unique across the whole tree, not just among siblings, because component
        // fields refer to objects by name alone.
        if (!m_byName.emplace(name, &object).second)
            Refuse(name, "two nodes share this name");
        const tinygltf::Node& n = m_model.nodes[static_cast<size_t>(index)];
        m_built.push_back({&object, &n, name});
        ReadPose(n, *object.GetTransform(), name);
        if (n.mesh >= 0)
            AttachMesh(object, n, name);
        for (int child : n.children)
            Fill(*object.CreateChild(NodeName(child)), child, depth + 1);
    }

    void AttachMesh(GameObject& object, const tinygltf::Node& n, const std::string& name) {
        if (n.mesh >= static_cast<int>(m_model.meshes.size()))
            Refuse(name, "its mesh does not exist");
        // The lookup creates an empty slot on first use, which ReadMesh then fills. Later nodes
        // with the same mesh index share that one Mesh.
        auto& mesh = m_meshes[n.mesh];
        if (!mesh)
            mesh = ReadMesh(m_model, n.mesh, name);
        object.AddComponent<MeshFilter>()->m_mesh = mesh;
        int materialIndex = m_model.meshes[static_cast<size_t>(n.mesh)].primitives[0].material;
        auto* renderer = object.AddComponent<MeshRenderer>();
        if (materialIndex >= 0) {
            if (materialIndex >= static_cast<int>(m_model.materials.size()))
                Refuse(name, "its material does not exist");
            // Cached like the meshes: nodes whose meshes name the same material share one
            // Material, so changing it on one object shows on the others.
            auto& material = m_materials[materialIndex];
            if (!material)
                material = ReadMaterial(m_model, materialIndex);
            renderer->SetSharedMaterial(material);
        } else {
            // Here each node gets a material of its own, so these are not shared.
            renderer->SetSharedMaterial(std::make_shared<Material>("Potwise/Lit"));
        }
    }

    // The node's extras as a JSON object, empty when it has none. This depends on Parse telling
    // tinygltf to store the original JSON text.
    static nlohmann::json Extras(const Built& b) {
        if (b.node->extras_json_string.empty())
            return nlohmann::json::object();
        // The last argument turns parse exceptions off; bad text comes back as a discarded value
        // and is refused with the node's name.
        nlohmann::json extras = nlohmann::json::parse(b.node->extras_json_string, nullptr, false);
        if (extras.is_discarded() || !extras.is_object())
            Refuse(b.name, "its extras are not a JSON object");
        return extras;
    }

    // Pass 1: every component exists before any field is read, so references can point anywhere.
    void MakeComponents() {
        for (const Built& b : m_built) {
            nlohmann::json extras = Extras(b);
            auto list = extras.find("components");
            if (list == extras.end())
                continue;
            if (!list->is_array())
                Refuse(b.name, "extras.components is not a list");
            for (const auto& entry : *list) {
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                    Refuse(b.name, "a component entry has no type");
                }
                const std::string type = entry["type"].get<std::string>();
                if (!ComponentRegistry::Has(type)) {
                    if (!m_options.keepUnknownKinds)
                        Refuse(b.name, "unknown component kind '" + type + "'");
                    // Keeps the whole entry, "type" included, as data. It never enters m_pending,
                    // so the second pass does not try to apply its fields.
                    auto* data = b.object->AddComponent<AuthoredData>();
                    data->m_type = type;
                    data->m_fields = entry;
                    continue;
                }
                // The entry is copied, because extras goes away at the end of this round while the
                // fields are read only in the second pass.
                m_pending.push_back({b.name, type, entry, ComponentRegistry::Make(type, *b.object)});
            }
        }
    }

    // Pass 2: fields, with references resolved by node name.
    void ApplyFields() {
        // Gives null for a name that is not in the tree. It searches nodes of this file only.
        auto lookup = [this](const std::string& name) -> GameObject* {
            auto it = m_byName.find(name);
            return it == m_byName.end() ? nullptr : it->second;
        };
        for (const Pending& p : m_pending) {
            FieldReader reader(p.fields, lookup);
            ComponentRegistry::ApplyFields(p.type, *p.component, reader);
            // Only the first error of the first failing component is reported.
            if (!reader.Ok())
                Refuse(p.node, p.type + " " + reader.Errors().front());
        }
    }

    // A component made in the first pass that still waits for its fields. The object owns the
    // component; this is a borrowed pointer.
    struct Pending {
        std::string node;
        std::string type;
        nlohmann::json fields;
        Component* component;
    };

    const tinygltf::Model& m_model;
    GltfTemplate::Options m_options;
    std::vector<Built> m_built;
    std::map<std::string, GameObject*> m_byName;
    std::set<int> m_visited;
    std::map<int, std::shared_ptr<Mesh>> m_meshes;
    std::map<int, std::shared_ptr<Material>> m_materials;
    std::vector<Pending> m_pending;
};

// Builds the tree from tinygltf's result. On success error is left as it was; on failure it holds
// the reason and the result is null.
std::shared_ptr<Prefab> Finish(bool ok, const tinygltf::Model& model, const std::string& err,
                               const std::string& fallbackName, const GltfTemplate::Options& options,
                               std::string& error) {
    if (!ok) {
        error = "not a readable glTF file: " + (err.empty() ? std::string("unknown reason") : err);
        return nullptr;
    }
    // Must precede the build, because MakeComponents treats a kind that is not yet in the registry
    // as unknown. Repeated calls return at once.
    engine::RegisterEngineKinds();
    try {
        TreeBuilder builder(model, options);
        return std::make_shared<Prefab>(builder.Build(fallbackName));
    } catch (const Refusal& r) {
        error = r.text;
    } catch (const std::exception& e) {
        error = std::string("malformed data: ") + e.what();
    }
    return nullptr;
}

// --- Files the template names ---------------------------------------------------------------------

// The percent-decoding tinygltf applies to a uri before it opens the file ("+" is a blank), done
// strictly: a "%" must be followed by two hex digits.
bool DecodeUri(const std::string& uri, std::string& decoded) {
    // The value of a hex digit, or -1 for any other character, which the caller uses as the test
    // for a valid digit.
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    decoded.clear();
    for (size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '+') {
            decoded += ' ';
        } else if (uri[i] == '%') {
            // i + 2 is the last character the escape needs. In "%4" that is 2, equal to the size,
            // so the text is refused before the second digit is read.
            if (i + 2 >= uri.size() || hex(uri[i + 1]) < 0 || hex(uri[i + 2]) < 0)
                return false;
            // "%20" gives 2 * 16 + 0 = 32, a blank.
            decoded += static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
            i += 2;
        } else {
            decoded += uri[i];
        }
    }
    return true;
}

// Why a uri may not be loaded, or empty when it may: data: addresses, and plain relative names of
// regular files inside the template's folder, no larger than the limit. Nothing else is opened
// (absolute paths, "..", the folder itself, URL schemes, devices).
std::string UriRefusal(const std::string& uri, const std::filesystem::path& baseDir) {
    // The data is embedded in the text itself, so no file needs checking.
    if (tinygltf::IsDataURI(uri))
        return {};
    // Tested ahead of the ":" rule below, which would refuse it too but with a misleading reason.
    if (uri.rfind("data:", 0) == 0)
        return "a data: address of a kind that is not loaded";
    std::string name;
    // All later tests look at the decoded name, the one tinygltf will open. Otherwise
    // "%2e%2e/a.bin" would not be recognized as "../a.bin".
    if (!DecodeUri(uri, name))
        return "a malformed %-escape";
    if (name.empty())
        return "an empty file name";
    // "%00" decodes to a NUL, at which the system would cut the name short and open a different
    // file from the one tested.
    if (name.find('\0') != std::string::npos)
        return "a NUL in the file name";
    // This covers URL schemes and drive letters such as "C:" alike.
    if (name.find(':') != std::string::npos)
        return "an address with a scheme; only files beside the template are loaded";
    if (name.front() == '/' || name.find('\\') != std::string::npos)
        return "not a plain relative file name";
    // Checks each part between slashes. "tex/pot.png" gives "tex" and "pot.png". The "<=" lets a
    // trailing slash produce a final empty part, so "tex/" is refused.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return "not a plain relative file name inside the template's folder";
        start = end + 1;
    }
    std::error_code ec;
    const std::filesystem::path file = baseDir / name;
    if (!std::filesystem::is_regular_file(file, ec))
        return "no such file beside the template";
    const auto folder = std::filesystem::canonical(baseDir, ec);
    const auto target = std::filesystem::canonical(file, ec);
    // Canonical paths have their links resolved, so a link inside the folder that leads out of it
    // is noticed. The comparison goes part by part: folder /a/b is a prefix of /a/b/c.bin but not
    // of /a/bc/c.bin.
    if (ec || std::mismatch(folder.begin(), folder.end(), target.begin(), target.end()).first != folder.end())
        return "the file lies outside the template's folder";
    // file_size runs before ec is read, as || evaluates from left to right. A size that cannot be
    // determined is refused with the same text.
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes || ec)
        return fmt::format("the file is larger than {} MiB", kMaxFileBytes >> 20);
    return {};
}

// Every buffer and image address of the file, checked before tinygltf opens any of them.
void CheckUris(const std::string& gltfJson, const std::filesystem::path& baseDir) {
    const nlohmann::json doc = nlohmann::json::parse(gltfJson, nullptr, false);
    if (!doc.is_object())
        return;  // tinygltf says what is wrong with it
    for (const char* kind : {"buffers", "images"}) {
        auto list = doc.find(kind);
        if (list == doc.end() || !list->is_array())
            continue;
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            // Entries without a text uri, such as images stored in a buffer view, name no file.
            if (!entry.is_object() || !entry.contains("uri") || !entry["uri"].is_string())
                continue;
            const std::string uri = entry["uri"].get<std::string>();
            const std::string why = UriRefusal(uri, baseDir);
            if (why.empty())
                continue;
            std::string what = fmt::format("{} {}", std::string(kind) == "buffers" ? "buffer" : "image", i);
            if (entry.contains("name") && entry["name"].is_string())
                what += " '" + entry["name"].get<std::string>() + "'";
            // Embedded data can be very long, so the message shows at most the first 80 bytes.
            const std::string shown = uri.size() > 80 ? uri.substr(0, 80) + "..." : uri;
            Refuse("", fmt::format("{} (uri \"{}\"): {}", what, shown, why));
        }
    }
}

// tinygltf's file access, narrowed: paths are taken as they are (no shell-style expansion), only
// regular files count, and none larger than the limit is read.
bool RegularFileExists(const std::string& path, void*) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
std::string SamePath(const std::string& path, void*) {
    return path;
}
// Reads a file whole or fails; there is no partial success. Messages are appended to err, since
// tinygltf may have collected others there.
bool ReadLimitedFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void*) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // ec is tested first because is_regular_file overwrites it with its own outcome.
    if (ec || !std::filesystem::is_regular_file(path, ec) || size > kMaxFileBytes) {
        if (err)
            *err += "refused to read " + path + "\n";
        return false;
    }
    // One read of the whole file (its size is known and bounded), not a character at a time.
    std::ifstream in(path, std::ios::binary);
    out->resize(static_cast<size_t>(size));
    if (size > 0)
        in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size));
    // Compares the bytes received with the size asked for. A file that failed to open, or became
    // shorter since it was measured, is caught here; an empty file passes with 0 on both sides.
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) {
        if (err)
            *err += "could not read " + path + "\n";
        out->clear();
        return false;
    }
    return true;
}
// Takes the write slot of tinygltf's callback table, so that slot fails instead of writing.
bool WriteNothing(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err)
        *err += "templates are never written\n";
    return false;
}

// The shared path of both public loaders. Relative buffer and image names are resolved against
// baseDir, by the checks and by tinygltf alike.
std::shared_ptr<Prefab> Parse(const std::string& gltfJson, const std::filesystem::path& baseDir,
                              const std::string& fallbackName, const GltfTemplate::Options& options,
                              std::string& error) {
    // tinygltf turns extras into its own values recursively: deep text is refused before it runs.
    if (!JsonDepth::Within(gltfJson, kMaxJsonDepth)) {
        error = fmt::format("JSON nested deeper than {} levels", kMaxJsonDepth);
        return nullptr;
    }
    try {
        CheckUris(gltfJson, baseDir);
    } catch (const Refusal& r) {
        error = r.text;
        return nullptr;
    }
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    // Must be set before loading, as TreeBuilder::Extras reads the stored text.
    loader.SetStoreOriginalJSONForExtrasAndExtensions(true);
    // Also before loading, because external buffers and images are read through these functions
    // during the call below.
    loader.SetFsCallbacks({&RegularFileExists, &SamePath, &ReadLimitedFile, &WriteNothing, nullptr});
    std::string err;
    std::string warn;
    bool ok = loader.LoadASCIIFromString(&model, &err, &warn, gltfJson.data(),
                                         static_cast<unsigned int>(gltfJson.size()), baseDir.string());
    // Runs while model is still alive, which the builder's references into it require. Warnings
    // are not passed on; only err reaches the caller.
    return Finish(ok, model, err, fallbackName, options, error);
}

}  // namespace

// Checks kind and size before reading, so a folder or an oversized file is turned down without
// being loaded into memory.
std::shared_ptr<Prefab> GltfTemplate::Load(const std::filesystem::path& file, std::string& error,
                                           const Options& options) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "not a readable glTF file: " + file.string() + " is not a file";
        return nullptr;
    }
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes || ec) {
        error = fmt::format("not a readable glTF file: larger than {} MiB", kMaxFileBytes >> 20);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail state without end-of-file, which leads here.
    if (!in && !in.eof()) {
        error = "not a readable glTF file: " + file.string() + " could not be read";
        return nullptr;
    }
    // A bare "Pot.gltf" has no parent path, so the current folder stands in as the place for its
    // buffers and images.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The stem, "Level1" for "Level1.gltf", names the extra parent if the file has several roots.
    return Parse(text, folder, file.stem().string(), options, error);
}

std::shared_ptr<Prefab> GltfTemplate::LoadFromMemory(const std::string& gltfJson,
                                                     const std::filesystem::path& baseDir, std::string& error,
                                                     const Options& options) {
    return Parse(gltfJson, baseDir, "Template", options, error);
}

void GltfTemplate::RegisterWithResources() {
    Resources::AddPrefabSource([](const std::string& path) -> std::shared_ptr<Prefab> {
        // The Levels folder is tried first, so for "Level7" it wins when both files exist. If
        // neither does, null is returned without a log entry, unlike a refused file.
        auto file = AssetPaths::Find("Levels/" + path + ".gltf");
        if (!file)
            file = AssetPaths::Find(path + ".gltf");
        if (!file)
            return nullptr;
        std::string error;
        // The overload without options refuses unknown component kinds, whereas the mesh loader in
        // EngineKinds.cpp keeps them.
        auto prefab = Load(*file, error);
        if (!prefab)
            Log::System(LogLevel::Error, "Template " + path + " refused: " + error);
        return prefab;
    });
}

}  // namespace engine
