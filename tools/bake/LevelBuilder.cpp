/*
 * Turns a recipe into a complete template: textures, materials, meshes and a node tree that holds
 * the pot twice, once assembled and once as loose shards. The profile shapes the surface, the
 * surface is fractured, and the meshes are stored base first, finished pot second, then the shards
 * in index order. Both copies refer to the same meshes by that position, so the order in
 * BuildTemplate and the numbers in AddCopy must change together. Groups and weights are worked out
 * per shard before either copy is added.
 */
#include "tools/bake/LevelBuilder.h"

#include <fmt/format.h>
#include <cmath>

#include "tools/bake/Finish.h"
#include "tools/bake/Fracture.h"
#include "tools/bake/LooseLayout.h"
#include "tools/bake/Revolve.h"

namespace bake {

namespace {

using Json = nlohmann::ordered_json;

// Positions in t.materials as BuildTemplate fills it; reordering that list means changing these
// too.
constexpr int kMatClay = 0;
constexpr int kMatFinish = 1;

// Level data of the shards, shared by both copies.
struct ShardData {
    int group = 0;
    double weight = 0;
};

Json Collider(bool convex) {
    return Json{{"type", "MeshCollider"}, {"m_convex", convex}};
}

// Returns the node's index. Parents refer to children by index because growing t.nodes can move
// the nodes in memory. The parent must already be in the list; -1 adds a node without one.
int AddNode(Template& t, TemplateNode node, int parent) {
    t.nodes.push_back(std::move(node));
    const int id = int(t.nodes.size()) - 1;
    if (parent >= 0)
        t.nodes[parent].children.push_back(id);
    return id;
}

// Supports are linked by name, so node names and m_conntectedParts both come from here. Shard 3 of
// "Pot" is Pot_Part_03; an index of 100 or more takes more digits.
std::string PartName(const std::string& copy, int index) {
    return fmt::format("{}_Part_{:02d}", copy, index);
}

// One copy of the pot: base piece, shards in index order, finished pot. Returns the copy's node.
int AddCopy(Template& t, const std::string& copy, int parent, const glm::vec3& at, bool loose, int pixelCount,
            const std::vector<Shard>& shards, const std::vector<ShardData>& data,
            const std::vector<LoosePose>& poses) {
    TemplateNode root;
    root.name = copy;
    root.position = at;
    root.components.push_back(Json{{"type", "PotteryObject"}, {"m_pixelCount", pixelCount}});
    if (loose)
        root.components.push_back(Json{{"type", "PotteryObjectDrag"}});
    const int id = AddNode(t, std::move(root), parent);

    TemplateNode base;
    base.name = copy + "_Base";
    base.mesh = 0;
    base.components.push_back(Json{{"type", "ObjectRoot"}});
    base.components.push_back(Collider(true));
    AddNode(t, std::move(base), id);

    for (size_t i = 0; i < shards.size(); ++i) {
        TemplateNode part;
        part.name = PartName(copy, int(i));
        // Meshes 0 and 1 are the base and the finished pot, so shard 0 uses mesh 2.
        part.mesh = 2 + int(i);
        if (loose) {
            part.position = poses[i].position;
            part.rotation = glm::angleAxis(glm::radians(poses[i].yawDegrees), glm::vec3(0, 1, 0));
            part.scale = glm::vec3(poses[i].scale);
        } else {
            part.position = shards[i].centre;
        }
        Json supports = Json::array();
        // The names carry this copy's prefix, so a shard's supports are found in its own copy.
        for (int b : shards[i].below)
            supports.push_back(PartName(copy, b));
        part.components.push_back(Json{{"type", "ObjectPart"},
                                       {"m_meshRenderer", part.name},
                                       {"m_groupID", data[i].group},
                                       {"m_index", int(i)},
                                       {"m_conntectedParts", supports},
                                       {"m_weight", data[i].weight}});
        part.components.push_back(Collider(true));
        AddNode(t, std::move(part), id);
    }

    TemplateNode final;
    final.name = copy + "_Final";
    final.mesh = 1;
    final.components.push_back(Json{{"type", "ObjectFinal"}});
    // Only the assembled pot is sprayed. A painter publishes its layer as the global "_SprayTex" when
    // it is created, so a second one on the loose copy would replace the layer the player paints.
    if (!loose)
        final.components.push_back(Json{{"type", "KRPaintTexOnTop"}});
    final.components.push_back(Collider(false));
    AddNode(t, std::move(final), id);
    return id;
}

}  // namespace

int ReachablePaintRows(const Profile& profile) {
    int rows = 0;
    for (int y = 0; y < 480; ++y) {
        // Each row is sampled at its middle: row 0 lies 0.5/480 of the way from FootArc to Length.
        const float s =
            profile.FootArc() + (float(y) + 0.5f) / 480.0f * (profile.Length() - profile.FootArc());
        // 0.5 is the cosine of 60 degrees.
        if (profile.Normal(s).x >= 0.5f)
            ++rows;
    }
    return rows;
}

int PixelCount(const Profile& profile) {
    // With all 480 rows reachable, 0.8 x 512 x 480 / 1.05 = 187245.7, cut to 187245.
    return int(std::floor(0.8 * 512.0 * ReachablePaintRows(profile) / 1.05));
}

Template BuildTemplate(const Recipe& recipe) {
    const Profile profile = Profile::FromRecipe(recipe);
    const Revolve shape(profile);
    const Fracture fracture(recipe, shape);

    Template t;
    t.name = recipe.name;
    // The preview reads image 0 as clay and image 1 as finish, so it depends on this order.
    t.images = {MakeClayImage(recipe), MakeFinishImage(recipe, profile)};
    t.imageNames = {recipe.name + "_clay.png", recipe.name + "_finish.png"};
    t.materials = {{recipe.name + "_Clay", recipe.clay, 0}, {recipe.name + "_Finish", glm::vec4(1.0f), 1}};

    std::vector<Shard> shards = fracture.BuildShards();
    t.meshes.push_back({recipe.name + "_Base", fracture.BuildBase(), kMatClay});
    t.meshes.push_back({recipe.name + "_Final", fracture.BuildFinal(), kMatFinish});

    // Groups from the bottom up, rowsPerGroup rows each; weights from the volume as the game measures it
    // on the loaded mesh, which is this mesh exactly.
    std::vector<ShardData> data(shards.size());
    std::vector<int> groups(shards.size());
    // At least 1, because rows are divided by it. With 2, rows 0 and 1 form group 0 and rows 2 and
    // 3 group 1.
    const int perGroup = std::max(1, recipe.rowsPerGroup);
    for (size_t i = 0; i < shards.size(); ++i) {
        data[i].group = groups[i] = shards[i].row / perGroup;
        const Mesh& m = shards[i].mesh;
        data[i].weight = WeightOfVolume(VolumeOfMesh(m.positions, m.indices));
        t.meshes.push_back({fmt::format("{}_Part_{:02d}", recipe.name, i), m, kMatClay});
    }

    const float radius = profile.MaxRadius();
    const std::vector<LoosePose> poses = LayOutLoose(shards, groups, radius, profile.Height());
    const int pixelCount = PixelCount(profile);

    TemplateNode root;
    root.name = recipe.name;
    root.components.push_back(Json{{"type", "LevelEntity"},
                                   {"m_isSpecialLevel", recipe.special},
                                   {"m_object", "Pot"},
                                   {"m_objParts", "Parts"}});
    // The first node gets index 0, which both copies below take as their parent.
    AddNode(t, std::move(root), -1);
    // The copy names must match m_object and m_objParts above; the preview also picks nodes by the
    // Pot_ prefix.
    AddCopy(t, "Pot", 0, glm::vec3(0.0f), false, pixelCount, shards, data, poses);
    AddCopy(t, "Parts", 0, glm::vec3(0.0f, 0.0f, LooseDepth(radius)), true, pixelCount, shards, data, poses);
    return t;
}

}  // namespace bake
