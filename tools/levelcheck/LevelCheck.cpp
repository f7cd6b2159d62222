/*
 * Loads one level template, places it in an empty scene and returns a list of the problems found,
 * as text. CheckTemplate drives a Checker, which first reads the Pot and Parts children into Copy
 * records and then runs its checks over them. The records point into the live scene, so they must
 * not be used after the engine is reset at the end. The checks on authored data and geometry come
 * first and the physics ones last; the pick check switches objects off and therefore closes the
 * run.
 */
#include "tools/levelcheck/LevelCheck.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/AuthoredData.h"
#include "engine/scene/GltfTemplate.h"
#include "game/level/LevelManager.h"

namespace levelcheck {
namespace {

using engine::GameObject;
using engine::Vec3;

// A shard as the template authors it.
struct Shard {
    // Points into the scene; the scene owns the object.
    GameObject* object = nullptr;
    // The -1 defaults, also used when a field is missing, match no valid number, so a shard
    // without an index or group is reported by CheckGroupsAndSupports.
    int index = -1;
    int group = -1;
    float weight = 0.0f;
    // Names of other shards, resolved within the same copy.
    std::vector<std::string> supports;
};

// One of the two sets of pieces. The base stays null when no child is marked as one, and the later
// checks allow for that.
struct Copy {
    GameObject* root = nullptr;
    GameObject* base = nullptr;
    std::vector<Shard> shards;  // hierarchy order
};

// Problems are added to the caller's list and checking goes on where it can, so one run reports
// many faults. The list is held by reference and must outlive the checker.
class Checker {
  public:
    Checker(std::string name, std::vector<std::string>& problems)
        : m_name(std::move(name)), m_problems(problems) {}

    void Problem(const std::string& what) { m_problems.push_back(m_name + ": " + what); }

    // The authored fields of a component of that kind: kept as data when no code registered the kind,
    // or, for a registered kind, what its field list read (written back as JSON).
    const nlohmann::json* Component(GameObject* o, const std::string& type) {
        for (auto* data : o->GetComponents<engine::AuthoredData>()) {
            if (data->m_type == type)
                return &data->m_fields;
        }
        for (const auto& c : o->Components()) {
            if (c->IsDestroyed() || engine::ComponentRegistry::TypeOf(*c) != type)
                continue;
            // The JSON is made once for each component and kept. References into a std::map
            // survive later insertions, so the returned pointers stay valid as long as the checker
            // lives.
            nlohmann::json& fields = m_registered[c.get()];
            if (fields.is_null())
                fields = nlohmann::json::parse(engine::ComponentRegistry::WriteFields(*c).dump());
            return &fields;
        }
        return nullptr;
    }

    // Looks at direct children, not deeper ones. A copy with a missing base or no shards is
    // reported but still returned, so the remaining checks can run on it.
    Copy ReadCopy(GameObject* root) {
        Copy copy;
        copy.root = root;
        for (int i = 0; i < root->ChildCount(); ++i) {
            GameObject* child = root->GetChild(i);
            if (Component(child, "ObjectRoot"))
                copy.base = child;
            const nlohmann::json* part = Component(child, "ObjectPart");
            if (!part)
                continue;
            Shard s;
            s.object = child;
            s.index = part->value("m_index", -1);
            s.group = part->value("m_groupID", -1);
            s.weight = part->value("m_weight", 0.0f);
            if (part->contains("m_conntectedParts") && (*part)["m_conntectedParts"].is_array()) {
                for (const auto& n : (*part)["m_conntectedParts"]) {
                    if (n.is_string())
                        s.supports.push_back(n.get<std::string>());
                }
            }
            copy.shards.push_back(std::move(s));
        }
        if (!copy.base)
            Problem(root->Name() + ": no base piece (ObjectRoot)");
        if (copy.shards.empty())
            Problem(root->Name() + ": no shards (ObjectPart)");
        return copy;
    }

    // Every edge of the welded surface is used once in each direction.
    bool Watertight(const engine::Mesh& mesh) {
        // Meshes often repeat a vertex where normals or texture coordinates change, which would
        // look like an open border. Vertices at exactly equal positions therefore share one id; a
        // difference in the last bit keeps them apart.
        std::map<std::tuple<float, float, float>, int> weld;
        std::vector<int> id(mesh.Vertices().size());
        for (size_t i = 0; i < id.size(); ++i) {
            const Vec3& p = mesh.Vertices()[i];
            // A new position gets the number of positions known so far, so the third distinct one
            // becomes 2. For a known position emplace changes nothing and returns the existing id.
            id[i] = weld.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<int>(weld.size())).first->second;
        }
        std::map<std::pair<int, int>, int> edges;
        const auto& t = mesh.Triangles();
        for (size_t k = 0; k + 2 < t.size(); k += 3) {
            int c[3] = {id[t[k]], id[t[k + 1]], id[t[k + 2]]};
            // Edges are stored with their direction: triangle 0, 1, 2 gives 0-1, 1-2 and 2-0. A
            // neighbour wound the same way crosses the shared edge as 1-0.
            for (int e = 0; e < 3; ++e)
                edges[{c[e], c[(e + 1) % 3]}] += 1;
        }
        for (const auto& [edge, count] : edges) {
            auto back = edges.find({edge.second, edge.first});
            // A missing reverse edge means a hole. A count above one means that more than two
            // faces meet there or that a neighbour is wound the wrong way round.
            if (count != 1 || back == edges.end() || back->second != 1)
                return false;
        }
        // A mesh without triangles has no edges to fail on, so it is turned down here.
        return !edges.empty();
    }

    void CheckShardGeometry(const Copy& copy) {
        for (const Shard& s : copy.shards) {
            const std::string& n = s.object->Name();
            auto* filter = s.object->GetComponent<engine::MeshFilter>();
            if (!filter || !filter->m_mesh) {
                Problem(n + ": has no mesh");
                // The checks below need the mesh, so this shard is left at that.
                continue;
            }
            if (!Watertight(*filter->m_mesh))
                Problem(n + ": mesh is not watertight");
            float volume = Potwise::LevelManager::VolumeOfMesh(*filter->m_mesh);
            // Written as a negation so that NaN is caught too.
            if (!(volume > 0.0f))
                Problem(n + ": volume is not positive");
            // The weight is a hundred times the volume, rounded to two decimals: 0.12347 becomes
            // 1234.7, then 1235, then 12.35. The comparison below is exact, so the authored weight
            // has to be rounded in the same way.
            float expected = std::nearbyint(volume * 100.0f * 100.0f) / 100.0f;
            if (s.weight != expected) {
                Problem(fmt::format("{}: weight {} does not match its volume {} (expected {})", n, s.weight,
                                    volume, expected));
            }
            Vec3 euler = s.object->GetTransform()->LocalEulerAngles();
            // Angles just below a full turn are also close to zero: 359.9995 counts as 0.0005 and
            // passes.
            float roll = std::fmin(euler.z, 360.0f - euler.z);
            if (roll > 1e-3f)
                Problem(fmt::format("{}: rolled by {} degrees (local Euler z must be 0)", n, euler.z));
            if (!s.object->GetComponent<engine::MeshCollider>())
                Problem(n + ": has no collider");
        }
    }

    // Supports are judged where the shards stand assembled (assembled = the pot's copy).
    void CheckGroupsAndSupports(const Copy& copy, bool assembled) {
        std::set<int> groups;
        std::map<std::string, const Shard*> byName;
        for (size_t i = 0; i < copy.shards.size(); ++i) {
            const Shard& s = copy.shards[i];
            groups.insert(s.group);
            byName[s.object->Name()] = &s;
            // Position in the hierarchy is the reference: the first shard must have index 0, the
            // next 1, and so on.
            if (s.index != static_cast<int>(i)) {
                Problem(fmt::format("{}: index {} is not its place {} in hierarchy order", s.object->Name(),
                                    s.index, i));
            }
        }
        int expect = 0;
        // The set runs in ascending order, so groups 0, 1, 3 fail at 3, where 2 was expected.
        // Stopping there avoids a further message for each later group.
        for (int g : groups) {
            if (g != expect) {
                Problem(fmt::format("{}: groups are not numbered from 0 without gaps (found {})",
                                    copy.root->Name(), g));
                break;
            }
            ++expect;
        }
        for (const Shard& s : copy.shards) {
            for (const std::string& support : s.supports) {
                auto it = byName.find(support);
                if (it == byName.end()) {
                    Problem(s.object->Name() + ": support " + support + " is not a shard of the same copy");
                    continue;
                }
                // Compares the heights of the two transforms' origins. Equal height also counts as
                // not below.
                if (assembled && it->second->object->GetTransform()->Position().y >=
                                     s.object->GetTransform()->Position().y) {
                    Problem(s.object->Name() + ": support " + support + " is not below it");
                }
            }
        }
    }

    // Pairs the shards by their place in the hierarchy, not by name. With different counts the
    // pairs would mean nothing, so that case ends the check early.
    void CheckCopiesAgree(const Copy& pot, const Copy& parts) {
        if (pot.shards.size() != parts.shards.size()) {
            Problem("the two copies hold different numbers of shards");
            return;
        }
        for (size_t i = 0; i < pot.shards.size(); ++i) {
            const Shard& a = pot.shards[i];
            const Shard& b = parts.shards[i];
            if (a.index != b.index || a.group != b.group || a.weight != b.weight ||
                a.supports.size() != b.supports.size()) {
                Problem(a.object->Name() + " and " + b.object->Name() +
                        ": index, group, weight or supports differ");
            }
        }
    }

    // At its place a shard touches the base or a support; taken one unit away from the pot (outwards,
    // from the pot's axis through the shard) it touches nothing.
    void CheckPlaces(const Copy& pot) {
        auto* baseCollider = pot.base ? pot.base->GetComponent<engine::Collider>() : nullptr;
        std::map<std::string, engine::Collider*> colliders;
        // Shards without a collider are stored as null, which the touch test below treats as not
        // touching.
        for (const Shard& s : pot.shards)
            colliders[s.object->Name()] = s.object->GetComponent<engine::Collider>();
        for (const Shard& s : pot.shards) {
            engine::Collider* c = colliders[s.object->Name()];
            if (!c)
                continue;
            engine::Transform* t = s.object->GetTransform();
            // Tests the shard as if it stood at the given position, without moving the object. The
            // shard's own collider is left out, since it would overlap itself.
            auto touches = [&](engine::Collider* other, const Vec3& at) {
                return other && other != c &&
                       engine::Physics::ComputePenetration(*c, at, t->Rotation(), *other,
                                                           other->GetTransform()->Position(),
                                                           other->GetTransform()->Rotation())
                           .overlapping;
            };
            // A shard without supports has to rest on the base. One with supports must touch at
            // least one of them, and contact with the base does not count for it.
            bool held = s.supports.empty() ? touches(baseCollider, t->Position()) : false;
            for (const std::string& support : s.supports)
                held = held || touches(colliders[support], t->Position());
            if (!held)
                Problem(s.object->Name() + ": at its place it touches neither the base nor a support");
            Vec3 axis = pot.root->GetTransform()->Position();
            // Height is dropped so the shard moves out horizontally. With the axis at the origin,
            // a shard at (3, 2, 4) moves by (0.6, 0, 0.8) to (3.6, 2, 4.8).
            Vec3 out(t->Position().x - axis.x, 0.0f, t->Position().z - axis.z);
            // A shard on the axis has no outward direction and normalizing would divide by zero,
            // so it is moved towards -Z, the side the pick comes from.
            out = glm::length(out) > 1e-6f ? glm::normalize(out) : Vec3(0, 0, -1);
            Vec3 lifted = t->Position() + out;
            bool free = !touches(baseCollider, lifted);
            // Every other shard counts here, not just the supports.
            for (const auto& [name, other] : colliders)
                free = free && !touches(other, lifted);
            if (!free)
                Problem(s.object->Name() + ": taken one unit away it still touches the pot");
        }
    }

    // The pick: a sphere of radius 0.5 cast from in front of the pot (-Z) straight at each loose
    // shard, with only that shard's group of the loose copy in play and the whole assembled pot.
    void CheckPick(const Copy& pot, const Copy& parts) {
        std::set<int> groups;
        for (const Shard& s : parts.shards)
            groups.insert(s.group);
        // The loose copy's base and its ObjectFinal child, if present, are switched off so they
        // cannot stop the cast.
        for (GameObject* hidden : {parts.base, FindFinal(parts)}) {
            if (hidden)
                hidden->SetActive(false);
        }
        (void)pot;
        for (int g : groups) {
            // Shards of the same group stay active together, so one of them can still block
            // another and be reported.
            for (const Shard& s : parts.shards)
                s.object->SetActive(s.group == g);
            for (const Shard& s : parts.shards) {
                if (s.group != g)
                    continue;
                // Aims at the middle of the collider's bounds, because the transform's origin need
                // not lie in the middle of the shape. The origin serves when there is no collider,
                // and the cast then reports the shard as not reached.
                Vec3 target = s.object->GetComponent<engine::Collider>()
                                  ? s.object->GetComponent<engine::Collider>()->GetBounds().center
                                  : s.object->GetTransform()->Position();
                Vec3 origin(target.x, target.y, target.z - 40.0f);
                engine::RaycastHit hit = engine::Physics::SphereCast(origin, 0.5f, Vec3(0, 0, 1));
                GameObject* first = hit.collider ? hit.collider->GetGameObject() : nullptr;
                if (first != s.object) {
                    Problem(s.object->Name() + ": the pick reaches " +
                            (first ? first->Name() : std::string("nothing")) + " first");
                }
            }
        }
    }

    // Returns null when no child carries the component, and reports nothing.
    GameObject* FindFinal(const Copy& copy) {
        for (int i = 0; i < copy.root->ChildCount(); ++i) {
            GameObject* child = copy.root->GetChild(i);
            if (Component(child, "ObjectFinal"))
                return child;
        }
        return nullptr;
    }

  private:
    std::string m_name;
    std::vector<std::string>& m_problems;
    // Fields of registered components as JSON, filled by Component on first request.
    std::map<const engine::Component*, nlohmann::json> m_registered;
};

}  // namespace

// A file that does not load, or one without Pot or Parts, ends the check early with what was found
// so far.
std::vector<std::string> CheckTemplate(const std::filesystem::path& file) {
    std::vector<std::string> problems;
    const std::string name = file.stem().string();
    std::string error;
    auto prefab = engine::GltfTemplate::Load(file, error, engine::GltfTemplate::Options{true});
    if (!prefab) {
        problems.push_back(name + ": refused: " + error);
        return problems;
    }
    // Starting from a reset engine and an empty scene keeps objects of an earlier template out of
    // the physics tests.
    engine::Engine::Reset(0);
    engine::SceneManager::Register("LevelCheck", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("LevelCheck");
    GameObject* level = GameObject::Instantiate(prefab->Root());
    Checker check(name, problems);
    // Reported without stopping, since the later checks do not depend on this component.
    if (!check.Component(level, "LevelEntity"))
        check.Problem("the root carries no LevelEntity");
    engine::Transform* potNode = level->GetTransform()->Find("Pot");
    engine::Transform* partsNode = level->GetTransform()->Find("Parts");
    if (!potNode || !partsNode) {
        check.Problem("the template needs the children Pot and Parts");
        // The early way out has to reset as well, or the instantiated level would stay behind in
        // the engine.
        engine::Engine::Reset(0);
        return problems;
    }
    Copy pot = check.ReadCopy(potNode->GetGameObject());
    Copy parts = check.ReadCopy(partsNode->GetGameObject());
    check.CheckShardGeometry(pot);
    check.CheckShardGeometry(parts);
    check.CheckGroupsAndSupports(pot, true);
    check.CheckGroupsAndSupports(parts, false);
    check.CheckCopiesAgree(pot, parts);
    check.CheckPlaces(pot);
    // Has to stay last: it leaves the loose copy's base and all groups but the last one switched
    // off.
    check.CheckPick(pot, parts);
    engine::Engine::Reset(0);
    return problems;
}

}  // namespace levelcheck
