// The pot baker, run as the build runs it, and its templates read back the way the game reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <glm/gtc/matrix_access.hpp>

#include "BakedTemplate.h"
#include "engine/render/Texture.h"
#include "game/level/LevelManager.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using baketest::BakedTemplate;
using baketest::LoadBaked;

namespace {

const fs::path kRecipes = fs::path(POTWISE_SOURCE_DIR) / "tools/bake/recipes";

// A template of every shape family, early and late levels, and a special one with two rows a group
// (the list lives in tests/CMakeLists.txt, which bakes it once per test run).
std::vector<std::string> Sample() {
    // Stream extraction splits on any run of whitespace, so the names may be separated by spaces
    // or line breaks, and an empty definition gives an empty list.
    std::vector<std::string> names;
    std::istringstream in(POTWISE_BAKE_SAMPLE);
    for (std::string name; in >> name;)
        names.push_back(name);
    return names;
}
// Built once before main runs. The same list picks what gets baked, what gets loaded and how many
// templates SetUp expects, so the three cannot drift apart.
const std::vector<std::string> kSample = Sample();

// The exit code starts at -1, so a result that was never filled in fails a check for 0 instead of
// passing as a good run.
struct BakerRun {
    int exitCode = -1;
    std::string output;
};

// One private folder for the whole test process, removed when it ends.
fs::path Scratch() {
    // A function-local static: the folder is made on the first call, shared by later calls and
    // removed at normal process exit. As a plain local it would be deleted before the caller could
    // use the returned path.
    static const testsupport::TempDir root;
    return root.Path();
}

// Runs the baker through the shell and waits for it. Standard output and error both go into one
// log, which is read back and then deleted. The log has a fixed name, so two runs in one process
// must follow each other, not overlap.
BakerRun RunBaker(const std::string& arguments) {
    const fs::path log = Scratch() / "bake-log.txt";
    const std::string command =
        fmt::format("{}/potwise-bake {} > {} 2>&1", POTWISE_BIN_DIR, arguments, log.string());
    const int status = std::system(command.c_str());
    BakerRun run;
    // std::system returns a wait status, not the exit code: an exit code of 1 typically arrives as
    // 256. The macros unpack it, and a shell that did not exit normally is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto bytes = baketest::ReadBytes(log);
    run.output.assign(bytes.begin(), bytes.end());
    fs::remove(log);
    return run;
}

// Each name gets a space in front, including the first, so the result can be glued straight onto
// "--only": Level1 and Level5 give "--only Level1 Level5".
std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names)
        s += " " + n;
    return s;
}

// The game's own volume rule, on exactly the positions and index order the loader gets.
float VolumeOfMesh(const baketest::BakedMesh& m) {
    return Potwise::LevelManager::VolumeOfMesh(m.positions, m.indices);
}

// Closed and consistently wound: after welding equal positions, every directed edge is matched by
// exactly one edge the other way, and no triangle collapses.
std::string WatertightProblem(const baketest::BakedMesh& m) {
    // Vertices are keyed by the bits of their position. A corner stored several times with
    // different normals or texture coordinates gets one id, which lets edges meet across such
    // seams. Positions that differ in the last bit stay apart and show up as an open edge.
    std::map<std::array<uint32_t, 3>, uint32_t> weld;
    std::vector<uint32_t> id(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
        std::array<uint32_t, 3> key;
        for (int k = 0; k < 3; ++k) {
            // -0.0 and 0.0 compare equal but have different bits. Folding both to 0.0 keeps the
            // byte key from splitting one corner in two.
            const float f = m.positions[i][k] == 0.0f ? 0.0f : m.positions[i][k];
            std::memcpy(&key[k], &f, 4);
        }
        // The map's size is taken before the insertion, so new corners get 0, 1, 2 and so on. For
        // a known key emplace inserts nothing and hands back the entry with the earlier id.
        id[i] = weld.emplace(key, uint32_t(weld.size())).first->second;
    }
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t v[3] = {id[m.indices[t]], id[m.indices[t + 1]], id[m.indices[t + 2]]};
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
            return fmt::format("triangle {} collapses", t / 3);
        // Counts the three directed edges of the triangle. Triangles 0-1-2 and 2-1-3 share an
        // edge: the first gives 1 to 2, the second 2 to 1, which is the matched pair wanted. Had
        // both been wound the same way, one direction would be counted twice and the other not at
        // all.
        for (int k = 0; k < 3; ++k)
            ++edges[{v[k], v[(k + 1) % 3]}];
    }
    // Missing on the way back means a hole; a count above one means a flipped neighbour or more
    // than two triangles on one edge. The first problem found is returned. An empty string means
    // none, which is also the answer for a mesh without triangles.
    for (const auto& [e, count] : edges) {
        const auto back = edges.find({e.second, e.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            return fmt::format("edge {}-{} used {} times, {} times backwards", e.first, e.second, count,
                               back == edges.end() ? 0 : back->second);
    }
    return "";
}

// Euler z of an engine rotation (q = Qy Qx Qz), in degrees within [0, 360).
float EulerZ(const glm::quat& q) {
    // glm indexes by column first, so r[0][1] and r[1][1] are both in row 1. The yaw Qy leaves
    // that row alone, and the common factor cos x drops out of atan2 as long as the pitch stays
    // within 90 degrees either way.
    const glm::mat3 r = glm::mat3_cast(q);
    float z = glm::degrees(std::atan2(r[0][1], r[1][1]));  // row 1: cos x sin z, cos x cos z
    return z < 0 ? z + 360.0f : z;
}

// The middle of the world-space bounding box, not the mean of the vertices, so a densely
// tessellated side does not pull it over. The node must have a mesh, because its mesh index is
// used unchecked.
glm::vec3 WorldCentre(const BakedTemplate& t, int node) {
    // The box starts inside out, so the first vertex replaces both corners.
    glm::vec3 lo(1e9f), hi(-1e9f);
    const glm::mat4 w = t.World(node);
    for (const auto& p : t.meshes[t.nodes[node].mesh].positions) {
        const glm::vec3 q = glm::vec3(w * glm::vec4(p, 1));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return 0.5f * (lo + hi);
}

// The box is taken after each vertex is moved to world space. Transforming a local box instead
// would give a looser one for a turned shard, and the clearance tests would then fail for shards
// that do not touch.
void WorldBounds(const BakedTemplate& t, int node, glm::vec3& lo, glm::vec3& hi) {
    lo = glm::vec3(1e9f);
    hi = glm::vec3(-1e9f);
    const glm::mat4 w = t.World(node);
    for (const auto& p : t.meshes[t.nodes[node].mesh].positions) {
        const glm::vec3 q = glm::vec3(w * glm::vec4(p, 1));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
}

// The baked sample is loaded once per process into static members that the tests read and do not
// change. SetUpTestSuite gathers the results without asserting; SetUp then turns a failed bake or
// an absent template into a failure of each test, before its body runs.
class BakedLevels : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The exit-code file decides the branch: where it exists, its bake is reused along with
        // the saved log; without it, as when the binary is started by hand, the sample is baked
        // here into the scratch folder.
        const fs::path made = fs::path(POTWISE_FIXTURE_DIR) / "bake";
        if (fs::exists(made / "exit-code.txt")) {
            // Under CTest the fixture has baked the sample once for every test process.
            s_out = made / "levels";
            std::ifstream(made / "exit-code.txt") >> s_run.exitCode;
            const auto bytes = baketest::ReadBytes(made / "log.txt");
            s_run.output.assign(bytes.begin(), bytes.end());
        } else {
            s_out = Scratch() / "levels";
            fs::remove_all(s_out);
            s_run = RunBaker(fmt::format("--out {} --recipes {} --only{}", s_out.string(), kRecipes.string(),
                                         Join(kSample)));
        }
        // A template that was not written is skipped here, so that the size check in SetUp reports
        // it along with the baker's log. Names are map keys, so a name listed twice in the sample
        // would make that check fail too.
        for (const auto& name : kSample)
            if (fs::exists(s_out / (name + ".gltf")))
                s_templates[name] = LoadBaked(s_out / (name + ".gltf"));
    }

    void SetUp() override {
        // A fatal failure in SetUp makes the test body be skipped, so the bodies may count on each
        // sample name being present in s_templates.
        ASSERT_EQ(s_run.exitCode, 0) << s_run.output;
        ASSERT_EQ(s_templates.size(), kSample.size());
    }

    // Node 0 is the template's root, and its LevelEntity refers to the two copies by node name.
    // The name found under the field is turned into a node index. A missing field makes at()
    // throw, which fails the running test.
    static int Copy(const BakedTemplate& t, const char* field) {
        return t.Find(t.nodes[0].Component("LevelEntity")->at(field).get<std::string>());
    }

    static inline fs::path s_out;
    static inline BakerRun s_run;
    static inline std::map<std::string, BakedTemplate> s_templates;
};

TEST_F(BakedLevels, PrintsOneProgressLinePerTemplate) {
    // The colon is part of the search, so the line for Level10 cannot stand in for a missing line
    // for Level1.
    for (const auto& name : kSample)
        EXPECT_NE(s_run.output.find(name + ":"), std::string::npos) << name;
}

TEST_F(BakedLevels, EveryPieceIsWatertightWithPositiveVolume) {
    for (const auto& [name, t] : s_templates) {
        for (const auto& node : t.nodes) {
            if (!node.Component("ObjectPart") && !node.Component("ObjectRoot") &&
                !node.Component("ObjectFinal"))
                continue;
            // Fatal, because the next line uses the value as an index into the meshes.
            ASSERT_GE(node.mesh, 0) << name << " " << node.name;
            const auto& mesh = t.meshes[node.mesh];
            EXPECT_EQ(WatertightProblem(mesh), "") << name << " " << node.name;
            // A volume of 1e-4 corresponds to a weight of 0.01, the smallest step that the
            // rounding in the weights test leaves.
            EXPECT_GT(VolumeOfMesh(mesh), 1e-4f) << name << " " << node.name;
        }
    }
}

TEST_F(BakedLevels, TemplateNamesItsCopiesAndColliders) {
    for (const auto& [name, t] : s_templates) {
        EXPECT_EQ(t.nodes[0].name, name);
        const auto* level = t.nodes[0].Component("LevelEntity");
        ASSERT_NE(level, nullptr) << name;
        // rfind with start position 0 can match at the very beginning or not at all, which makes
        // it a prefix test: true for SLevel0, false for Level5.
        EXPECT_EQ(level->at("m_isSpecialLevel").get<bool>(), name.rfind("SLevel", 0) == 0);
        // The two copies are told apart by PotteryObjectDrag: the assembled pot must lack it, and
        // the copy with the loose shards must have it.
        const int pot = Copy(t, "m_object"), parts = Copy(t, "m_objParts");
        ASSERT_GE(pot, 0);
        ASSERT_GE(parts, 0);
        EXPECT_NE(t.nodes[pot].Component("PotteryObject"), nullptr);
        EXPECT_EQ(t.nodes[pot].Component("PotteryObjectDrag"), nullptr);
        EXPECT_NE(t.nodes[parts].Component("PotteryObjectDrag"), nullptr);

        std::set<std::string> names;
        for (const auto& node : t.nodes) {
            // Nodes refer to each other by name, as m_object and m_conntectedParts do, so a
            // repeated name would make such a reference ambiguous.
            EXPECT_TRUE(names.insert(node.name).second) << name << ": duplicate node " << node.name;
            const auto* collider = node.Component("MeshCollider");
            if (node.Component("ObjectPart") || node.Component("ObjectRoot")) {
                ASSERT_NE(collider, nullptr) << node.name;
                EXPECT_TRUE(collider->at("m_convex").get<bool>()) << node.name;
            }
            if (node.Component("ObjectFinal")) {
                ASSERT_NE(collider, nullptr) << node.name;
                EXPECT_FALSE(collider->at("m_convex").get<bool>()) << node.name;
                // One painter per template, on the pot that is sprayed: each publishes the global layer.
                const bool sprayed = t.nodes[node.parent].Component("PotteryObjectDrag") == nullptr;
                EXPECT_EQ(node.Component("KRPaintTexOnTop") != nullptr, sprayed) << node.name;
            }
        }
        // Each copy is a whole pot: one base piece, one finished pot, the same number of shards.
        for (int copy : {pot, parts}) {
            // Counts direct children, so a base or a finished pot nested deeper in the copy would
            // not be found.
            int roots = 0, finals = 0;
            for (int c : t.nodes[copy].children) {
                roots += t.nodes[c].Component("ObjectRoot") ? 1 : 0;
                finals += t.nodes[c].Component("ObjectFinal") ? 1 : 0;
            }
            EXPECT_EQ(roots, 1) << name;
            EXPECT_EQ(finals, 1) << name;
        }
        EXPECT_EQ(t.PartsInOrder(pot).size(), t.PartsInOrder(parts).size()) << name;
    }
}

// Position i in one copy and position i in the other must be the same shard. The support test
// below leans on this when it looks up a loose shard's place in the assembled pot.
TEST_F(BakedLevels, IndicesFollowHierarchyOrderAndMatchInBothCopies) {
    for (const auto& [name, t] : s_templates) {
        const std::vector<int> pot = t.PartsInOrder(Copy(t, "m_object"));
        const std::vector<int> parts = t.PartsInOrder(Copy(t, "m_objParts"));
        ASSERT_EQ(pot.size(), parts.size());
        for (size_t i = 0; i < pot.size(); ++i) {
            const auto& a = *t.nodes[pot[i]].Component("ObjectPart");
            const auto& b = *t.nodes[parts[i]].Component("ObjectPart");
            EXPECT_EQ(a.at("m_index").get<int>(), int(i)) << name << " " << t.nodes[pot[i]].name;
            EXPECT_EQ(b.at("m_index").get<int>(), int(i)) << name << " " << t.nodes[parts[i]].name;
            EXPECT_EQ(a.at("m_groupID"), b.at("m_groupID")) << name << " shard " << i;
            EXPECT_EQ(a.at("m_weight"), b.at("m_weight")) << name << " shard " << i;
            // The same mesh index, not merely equal geometry: both copies draw from one stored
            // mesh.
            EXPECT_EQ(t.nodes[pot[i]].mesh, t.nodes[parts[i]].mesh) << name << " shard " << i;
            // Just the number of supports can be compared here. Their names differ between the
            // copies, since node names are unique within a template.
            EXPECT_EQ(a.at("m_conntectedParts").size(), b.at("m_conntectedParts").size());
            EXPECT_EQ(a.at("m_meshRenderer").get<std::string>(), t.nodes[pot[i]].name);
        }
    }
}

TEST_F(BakedLevels, GroupsRunFromZeroWithoutGapsBottomUp) {
    for (const auto& [name, t] : s_templates) {
        std::map<int, std::vector<float>> heights;  // group -> centre heights of its placed shards
        for (int n : t.PartsInOrder(Copy(t, "m_object")))
            heights[t.nodes[n].Component("ObjectPart")->at("m_groupID").get<int>()].push_back(
                WorldCentre(t, n).y);
        // Fatal, because begin() and rbegin() are dereferenced next, which an empty map does not
        // allow.
        ASSERT_FALSE(heights.empty()) << name;
        EXPECT_EQ(heights.begin()->first, 0) << name;
        // The keys are distinct and sorted, and the lowest is 0, so the highest equals the count
        // less one exactly when no number is skipped. Groups 0, 1, 3 give a count of 3 and a
        // highest of 3 instead of 2.
        EXPECT_EQ(heights.rbegin()->first, int(heights.size()) - 1) << name << ": a gap in the group numbers";
        float previousTop = -1e9f;
        for (const auto& [group, ys] : heights) {
            float lowest = 1e9f, highest = -1e9f;
            for (float y : ys) {
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
            // Compares centres, not extents: the lowest centre in a group must lie above the
            // highest centre of the group before. Neighbouring shards may still interlock at their
            // edges.
            EXPECT_GT(lowest, previousTop)
                << name << ": group " << group << " reaches below the group before";
            previousTop = highest;
        }
    }
    // Difficulty: the first level is small, the last normal level large.
    const auto groupsAndShards = [&](const std::string& name) {
        // at() throws for an unknown name, so Level1 and Level40 have to stay in the baked sample.
        const auto& t = s_templates.at(name);
        std::set<int> groups;
        const auto parts = t.PartsInOrder(Copy(t, "m_object"));
        for (int n : parts)
            groups.insert(t.nodes[n].Component("ObjectPart")->at("m_groupID").get<int>());
        return std::pair<int, int>(int(groups.size()), int(parts.size()));
    };
    const auto [earlyGroups, earlyShards] = groupsAndShards("Level1");
    EXPECT_EQ(earlyGroups, 2);
    EXPECT_TRUE(earlyShards >= 4 && earlyShards <= 6) << earlyShards;
    const auto [lateGroups, lateShards] = groupsAndShards("Level40");
    EXPECT_TRUE(lateGroups >= 5 && lateGroups <= 6) << lateGroups;
    EXPECT_TRUE(lateShards >= 18 && lateShards <= 24) << lateShards;
}

TEST_F(BakedLevels, SupportsAreShardsOfTheSameCopyDirectlyBelow) {
    for (const auto& [name, t] : s_templates) {
        for (const char* field : {"m_object", "m_objParts"}) {
            const int copy = Copy(t, field);
            const std::vector<int> parts = t.PartsInOrder(copy);
            // Holds the shards of this copy alone, so a support that names a shard in the other
            // copy is not found and fails below.
            std::map<std::string, int> byName;
            for (int n : parts)
                byName[t.nodes[n].name] = n;
            // Taken from the assembled pot whichever copy is being checked, because the loose
            // shards are laid out elsewhere and their heights say nothing about what rests on
            // what.
            const auto placed = t.PartsInOrder(Copy(t, "m_object"));
            for (size_t i = 0; i < parts.size(); ++i) {
                const auto& part = *t.nodes[parts[i]].Component("ObjectPart");
                const int group = part.at("m_groupID").get<int>();
                const auto& supports = part.at("m_conntectedParts");
                // Group 0 is the lowest and may have an empty list; from group 1 on, a shard needs
                // at least one support.
                if (group > 0) {
                    EXPECT_FALSE(supports.empty())
                        << name << " " << t.nodes[parts[i]].name << " rests on nothing";
                }
                for (const auto& s : supports) {
                    // Fatal, because operator[] on the next line would add an absent name with the
                    // value 0, and node 0 is the template's root.
                    ASSERT_TRUE(byName.count(s.get<std::string>()))
                        << name << ": " << s << " is not in this copy";
                    const int below = byName[s.get<std::string>()];
                    const auto& support = *t.nodes[below].Component("ObjectPart");
                    // A support may belong to the same group, so equality is allowed here; the
                    // strict height comparison below is what rules out a shard resting on itself.
                    EXPECT_LE(support.at("m_groupID").get<int>(), group);
                    // Compared where the shards stand in the assembled pot.
                    const int index = support.at("m_index").get<int>();
                    // Both positions come from the assembled pot: m_index leads to the support's
                    // place there, and i to the place of the shard itself.
                    EXPECT_LT(WorldCentre(t, placed[index]).y, WorldCentre(t, placed[i]).y)
                        << name << " " << t.nodes[parts[i]].name << " rests on " << s;
                }
            }
        }
    }
}

TEST_F(BakedLevels, NoPlaceHasARoll) {
    for (const auto& [name, t] : s_templates)
        for (const auto& node : t.nodes)
            if (node.Component("ObjectPart")) {
                // A tiny negative roll wraps round to just under 360: -0.0005 degrees becomes
                // about 359.9995. Hence the check accepts both ends of the range.
                const float z = EulerZ(node.rotation);
                EXPECT_TRUE(z < 1e-3f || z > 360.0f - 1e-3f) << name << " " << node.name << " roll " << z;
            }
}

TEST_F(BakedLevels, WeightsAreTheRoundedVolumeTimesAHundred) {
    for (const auto& [name, t] : s_templates)
        for (const auto& node : t.nodes)
            if (const auto* part = node.Component("ObjectPart")) {
                const float volume = VolumeOfMesh(t.meshes[node.mesh]);
                // The weight is the volume times 100, kept to two decimals: a volume of 0.12346
                // gives 1234.6, rounds to 1235 and ends as 12.35. The comparison is exact, so the
                // order of these float operations matters; folding the two factors into one could
                // change the last bit.
                const float expected = std::nearbyint(volume * 100.0f * 100.0f) / 100.0f;
                EXPECT_EQ(part->at("m_weight").get<float>(), expected) << name << " " << node.name;
                // Checked after rounding, which can wipe out a tiny shard: a volume of 0.00004
                // gives 0.4 and rounds to a weight of 0.
                EXPECT_GT(expected, 0.0f) << name << " " << node.name;
            }
}

TEST_F(BakedLevels, LooseShardsLieClearOfThePotAndOfEachOther) {
    for (const auto& [name, t] : s_templates) {
        glm::vec3 potLo, potHi;
        WorldBounds(t, t.Find("Pot_Final"), potLo, potHi);
        // Boxes are compared within a group; shards of different groups are allowed to overlap in
        // this test.
        std::map<int, std::vector<std::pair<glm::vec3, glm::vec3>>> byGroup;
        for (int n : t.PartsInOrder(Copy(t, "m_objParts"))) {
            glm::vec3 lo, hi;
            WorldBounds(t, n, lo, hi);
            // Half a pick sphere (radius 0.5) of room to the pot's sides, and in front of its centre.
            EXPECT_TRUE(lo.x > potHi.x + 0.5f || hi.x < potLo.x - 0.5f) << name << " " << t.nodes[n].name;
            EXPECT_LT(hi.z, 0.0f) << name << " " << t.nodes[n].name;
            byGroup[t.nodes[n].Component("ObjectPart")->at("m_groupID").get<int>()].push_back({lo, hi});
        }
        for (const auto& [group, boxes] : byGroup)
            for (size_t a = 0; a < boxes.size(); ++a)
                for (size_t b = a + 1; b < boxes.size(); ++b) {
                    // Two boxes are apart when one ends before the other begins on at least one
                    // axis. Spans of 0 to 1 and 1.2 to 2 on x are enough, whatever y and z do.
                    // Boxes that just touch do not count as apart.
                    const bool apart = glm::any(glm::lessThan(boxes[a].second, boxes[b].first)) ||
                                       glm::any(glm::lessThan(boxes[b].second, boxes[a].first));
                    EXPECT_TRUE(apart) << name << ": loose shards of group " << group << " overlap";
                }
    }
}

TEST_F(BakedLevels, FinishedPotMapsOntoThePaintLayer) {
    for (const auto& [name, t] : s_templates) {
        const auto& final = t.meshes[t.nodes[t.Find("Pot_Final")].mesh];
        int wall = 0;
        for (const auto& uv : final.uvs) {
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << name;
            // The limit is 0.0625, so the top 32 of 512 rows are left out and the 480 below them
            // count as wall.
            wall += uv.y >= 1.0f - 480.0f / 512.0f ? 1 : 0;  // glTF v runs down from the top
        }
        EXPECT_GT(wall, int(final.uvs.size()) / 3) << name;
        const int pixels =
            t.nodes[Copy(t, "m_object")].Component("PotteryObject")->at("m_pixelCount").get<int>();
        // The lower bound is 51200 texels. The upper one leaves five percent to spare: the wall
        // has 512 x 480 = 245760, so at most 234057 may be asked for.
        EXPECT_GT(pixels, 512 * 100) << name;
        EXPECT_LT(pixels * 1.05, 512.0 * 480.0) << name << ": more texels asked than the wall has";
    }
}

// Where q lies against the polyline through points, in the plane: its distance, and the direction
// of the nearest segment.
struct Nearest {
    float distance = 1e9f;
    glm::vec2 along{0.0f};
};
// Tries each segment and keeps the closest; on a tie the earlier one stays, because the comparison
// is strict. With fewer than two points there is no segment, and the starting distance of 1e9
// comes back.
Nearest NearestOnPolyline(const std::vector<glm::vec2>& points, glm::vec2 q) {
    Nearest best;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec2 a = points[i], ab = points[i + 1] - a;
        // f is how far along the segment the foot of the perpendicular falls, held between its
        // ends. For a segment from (0, 0) to (2, 0) and q = (3, 1) it is 6 / 4 = 1.5, clamped to
        // 1, so the distance is measured to (2, 0): about 1.41. The small floor avoids a division
        // by zero.
        const float f = std::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
        const float d = glm::length(a + f * ab - q);
        if (d < best.distance)
            best = {d, glm::normalize(ab)};
    }
    return best;
}

// The fired pot has the clay pot's outline: the outer wall of every assembled shard lies on the
// finished pot's rings (radius against height, down one column), curves and the foot's ledge
// included, while no ring spans more than a twelfth of the wall.
TEST_F(BakedLevels, FinishedPotKeepsTheClayPotsOutline) {
    for (const auto& [name, t] : s_templates) {
        const int finalNode = t.Find("Pot_Final");
        const auto& final = t.meshes[t.nodes[finalNode].mesh];
        const glm::mat4 finalWorld = t.World(finalNode);
        // Sorting by v puts the rings in order along the wall, whatever the vertex order in the
        // file, and vertices that share a v fold into one point. Joining neighbours in the map
        // therefore draws the outline.
        std::map<float, glm::vec2> column;  // glTF v (down from the rim) -> (radius, height)
        for (size_t i = 0; i < final.uvs.size(); ++i) {
            const glm::vec2 uv = final.uvs[i];
            // Picks the one column of vertices at u exactly 0 and drops the rows above the wall,
            // as the paint layer test does.
            if (uv.x == 0.0f && uv.y >= 1.0f - 480.0f / 512.0f) {
                const glm::vec3 p = glm::vec3(finalWorld * glm::vec4(final.positions[i], 1));
                column[uv.y] = {glm::length(glm::vec2(p.x, p.z)), p.y};
            }
        }
        ASSERT_GE(column.size(), 9u) << name;
        std::vector<glm::vec2> outline;
        for (const auto& [v, point] : column)
            outline.push_back(point);
        float wall = 0;
        for (size_t k = 0; k + 1 < outline.size(); ++k)
            wall += glm::length(outline[k + 1] - outline[k]);
        // The two percent on top is slack for rounding: on an outline 2.4 long, a ring may span
        // just under 0.204.
        for (size_t k = 0; k + 1 < outline.size(); ++k)
            EXPECT_LT(glm::length(outline[k + 1] - outline[k]), wall / 12.0f * 1.02f)
                << name << " ring " << k;

        // Takes the smaller and larger of the two ends, so it does not matter which of them is the
        // rim.
        const float lowest = std::min(outline.front().y, outline.back().y);
        const float highest = std::max(outline.front().y, outline.back().y);
        float worst = 0;
        size_t checked = 0;
        for (int n : t.PartsInOrder(Copy(t, "m_object"))) {
            const auto& shard = t.meshes[t.nodes[n].mesh];
            const glm::mat4 w = t.World(n);
            for (size_t i = 0; i < shard.positions.size(); ++i) {
                const glm::vec3 p = glm::vec3(w * glm::vec4(shard.positions[i], 1));
                const glm::vec2 radial = glm::normalize(glm::vec2(p.x, p.z));
                // The normal is turned by the same matrix as the positions, which is right while
                // the world transform has no uneven scale.
                const glm::vec3 n3 = glm::normalize(glm::mat3(w) * shard.normals[i]);
                // Folds the normal into the plane of the outline. On an upright wall the outline
                // runs along (0, 1): the outer face has the normal (1, 0) and is kept, the inside
                // has (-1, 0) and a level broken edge (0, 1), and both are dropped.
                const glm::vec2 normal{glm::dot(glm::vec2(n3.x, n3.z), radial), n3.y};  // radius, height
                const glm::vec2 q{glm::length(glm::vec2(p.x, p.z)), p.y};
                const Nearest near = NearestOnPolyline(outline, q);
                // The outer wall faces away from the axis and across the outline; the broken edges
                // face along it, the inside towards the axis.
                if (normal.x < 0.5f || std::abs(glm::dot(normal, near.along)) > 0.5f || p.y < lowest ||
                    p.y > highest)
                    continue;
                worst = std::max(worst, near.distance);
                ++checked;
            }
        }
        // Guards the next check: if the filter above threw out nearly every vertex, worst would
        // stay near 0 and pass without having measured anything.
        EXPECT_GT(checked, 1000u) << name;
        EXPECT_LT(worst, 0.002f * (highest - lowest)) << name;
    }
}

// Bakes the same two recipes into two folders with separate runs of the program, then compares the
// files byte for byte. Anything that varies from run to run, such as a clock time or an unstable
// iteration order, would show up here.
TEST(Bake, SameRecipesGiveTheSameBytes) {
    const fs::path a = Scratch() / "det-a";
    const fs::path b = Scratch() / "det-b";
    for (const auto& dir : {a, b}) {
        fs::remove_all(dir);
        const BakerRun run = RunBaker(
            fmt::format("--out {} --recipes {} --only Level5 SLevel0", dir.string(), kRecipes.string()));
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(a)) {
        ++files;
        const fs::path other = b / entry.path().filename();
        ASSERT_TRUE(fs::exists(other)) << other;
        // Comparing inside EXPECT_TRUE keeps a failure to the file name; EXPECT_EQ would also
        // print the contents of both byte arrays.
        EXPECT_TRUE(baketest::ReadBytes(entry.path()) == baketest::ReadBytes(other))
            << entry.path().filename();
    }
    EXPECT_EQ(files, 8u);  // .gltf, .bin and two textures each
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(Bake, RefusesBadRecipesByNameAndBakesTheRest) {
    struct Case {
        const char* name;
        const char* text;
        const char* why;
    };
    // The name serves twice, as the recipe's file name and as the template that must not appear.
    // The last field is the start of the expected reason, so the baker may add detail after it.
    const Case cases[] = {
        {"NoBlock", "family vase\n", "not a readable tag file"},
        {"WrongBlock", "Pot\n{\n    family vase\n}\n", "the file must start with the block Recipe"},
        {"Family", "Recipe\n{\n    family teapot\n}\n", "unknown family"},
        {"Number", "Recipe\n{\n    height tall\n}\n", "height must be a number"},
        {"Range", "Recipe\n{\n    shards 400\n}\n", "shards must be a whole number"},
        {"Wall", "Recipe\n{\n    radius 0.5\n    wall 0.2\n}\n", "wall is too thick"},
        {"Rows", "Recipe\n{\n    shards 8\n    rows 3\n}\n", "every row needs at least three shards"},
        {"Motif", "Recipe\n{\n    pattern stripes\n}\n", "unknown pattern"},
        {"Colour", "Recipe\n{\n    clay red\n}\n", "clay must be a colour"},
    };
    const fs::path dir = Scratch() / "bad";
    fs::remove_all(dir);
    fs::create_directories(dir / "recipes");
    for (const Case& c : cases)
        std::ofstream(dir / "recipes" / (std::string(c.name) + ".tag")) << c.text;
    // One valid recipe among the bad ones shows that a refusal does not stop the rest of the
    // batch.
    std::ofstream(dir / "recipes" / "Good.tag") << "Recipe\n{\n    family bowl\n    shards 6\n}\n";

    // Without --only the whole folder is baked. The exit code must be nonzero even though one
    // recipe succeeds, so a build step notices the refusals.
    const BakerRun run =
        RunBaker(fmt::format("--out {} --recipes {}", (dir / "out").string(), (dir / "recipes").string()));
    EXPECT_NE(run.exitCode, 0);
    for (const Case& c : cases) {
        EXPECT_FALSE(fs::exists(dir / "out" / (std::string(c.name) + ".gltf"))) << c.name;
        EXPECT_NE(run.output.find(fmt::format("{}.tag refused: {}", c.name, c.why)), std::string::npos)
            << c.name << "\n"
            << run.output;
    }
    EXPECT_TRUE(fs::exists(dir / "out" / "Good.gltf"));

    const BakerRun unknown = RunBaker(
        fmt::format("--out {} --recipes {} --only Nowhere", (dir / "out").string(), kRecipes.string()));
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_NE(unknown.output.find("no recipe named Nowhere"), std::string::npos) << unknown.output;
    fs::remove_all(dir);
}

}  // namespace

namespace {

// The reveal moves the "_Illum" offset y from 0 to 1; the light band must rise over the pot.
TEST(Bake, SharedMaterialsSprayAndSweepALightBandUp) {
    const fs::path dir = Scratch() / "mat";
    fs::remove_all(dir);
    const BakerRun run =
        RunBaker(fmt::format("--out {} --recipes {} --only Level1 --materials {}", (dir / "out").string(),
                             kRecipes.string(), (dir / "assets").string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto spray = nlohmann::json::parse(baketest::ReadBytes(dir / "assets/CeramicSpray.material.json"));
    EXPECT_EQ(spray["shader"], "Potwise/Spray");
    const auto light = nlohmann::json::parse(baketest::ReadBytes(dir / "assets/CeramicLight.material.json"));
    EXPECT_EQ(light["shader"], "Potwise/Lit");
    const auto& illum = light["textures"]["_Illum"];
    const auto band =
        engine::Texture2D::LoadPNG(dir / "assets" / (illum["path"].get<std::string>() + ".png"));
    ASSERT_NE(band, nullptr);
    const float scale = illum["scale"][1].get<float>();
    // An absent wrap entry means repeat.
    const bool clamp = illum.value("wrap", "repeat") == "clamp";

    // Brightest wall height (v in 0..0.94) and its brightness, for one offset.
    auto brightest = [&](float offset) {
        // Walks up the wall as the shader would sample it and reports the height with the
        // strongest light. The strict comparison keeps the first of equal values, so a band with a
        // flat top is reported at its lower edge.
        float bestV = 0, best = -1;
        for (int k = 0; k <= 94; ++k) {
            const float v = k / 100.0f;
            float t = v * scale + offset;
            // Past the end, clamp holds the last row while repeat starts over: 1.3 becomes 1.0 in
            // the one case and 0.3 in the other.
            t = clamp ? std::clamp(t, 0.0f, 1.0f) : t - std::floor(t);
            // A coordinate of exactly 1 would land one row past the end, so the row is clamped to
            // the last one.
            const int y = std::clamp(int(t * band->Height()), 0, band->Height() - 1);
            // Reads the red channel of column 0 alone, which is enough for a grey band that is
            // uniform across its width.
            const float light = band->GetPixel(0, y).r / 255.0f;
            if (light > best) {
                best = light;
                bestV = v;
            }
        }
        return std::pair<float, float>(bestV, best);
    };
    EXPECT_LT(brightest(0.0f).second, 0.1f) << "lit before the reveal starts";
    float previous = -1;
    // Starts at offset 0.2, which leaves the band room to enter; between 0 and 0.2 nothing is
    // checked. The starting value of -1 lets the first step pass at any height.
    for (int step = 2; step <= 10; ++step) {
        const float offset = step / 10.0f;
        const auto [v, light] = brightest(offset);
        EXPECT_GT(light, 0.8f) << "no band at offset " << offset;
        EXPECT_GT(v, previous) << "the band does not rise at offset " << offset;
        previous = v;
    }
    // After the loop this is the height reached at offset 1, the end of the reveal.
    EXPECT_GE(previous, 0.85f) << "the band does not reach the rim";
    fs::remove_all(dir);
}

}  // namespace

// The special-level tiles show these: the painted pot alone, upright and whole, on a clear square.
TEST(Bake, ThumbnailsShowTheFinishedPotOnAClearSquare) {
    const fs::path dir = Scratch() / "thumbs";
    fs::remove_all(dir);
    const BakerRun run = RunBaker(
        fmt::format("--out {} --recipes {} --only SLevel2 --thumbnails", dir.string(), kRecipes.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto thumb = engine::Texture2D::LoadPNG(dir / "SLevel2_thumb.png");
    ASSERT_NE(thumb, nullptr);
    ASSERT_EQ(thumb->Width(), 260);
    ASSERT_EQ(thumb->Height(), 260);
    // Starting values outside the picture: with no opaque pixel at all, bottom - top is -261 and
    // the height check fails.
    int opaque = 0, top = 260, bottom = -1;
    double sumX = 0;
    std::set<int> shades;
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 260; ++x) {
            const auto p = thumb->GetPixel(x, y);
            // Partly transparent pixels, such as a softened outline, are left out of all the
            // measurements.
            if (p.a < 255)
                continue;
            ++opaque;
            sumX += x;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            // Cuts each channel to 8 levels and packs the three into one number from 0 to 511, so
            // slight gradients do not count as new shades. The colour (200, 100, 40) gives 6 * 64
            // + 3 * 8 + 1 = 409.
            shades.insert((p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32);
        }
    for (auto [x, y] : {std::pair{0, 0}, {259, 0}, {0, 259}, {259, 259}})
        EXPECT_EQ(thumb->GetPixel(x, y).a, 0) << "corner " << x << ", " << y;
    EXPECT_GT(bottom - top, 200) << "the pot fills the square's height";
    // Columns run from 0 to 259, so their middle is 129.5. The max avoids a division by zero when
    // nothing is opaque.
    EXPECT_NEAR(sumX / std::max(opaque, 1), 129.5, 6.0) << "in the middle";
    EXPECT_GT(opaque, 260 * 260 / 4) << "a pot, not a speck";
    EXPECT_LT(opaque, 260 * 260 * 3 / 4) << "a pot's outline, not a filled square";
    EXPECT_GT(shades.size(), 12u) << "painted and lit, not one flat colour";
    fs::remove_all(dir);
}
