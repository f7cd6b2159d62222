// Costs of the physics queries the game makes each frame: a ray onto the pot's exact triangles (with
// its texture coordinate), a sphere cast among loose shards, and a shard-against-shard penetration test.
// The scene is level-sized: a pot wall of 4,096 triangles and 30 convex shards of 40 points each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

namespace {

using namespace engine;

// A pot-like wall: radius 1, height 2, texture once around.
std::shared_ptr<CollisionMesh> PotWall(int segments, int rings) {
    auto mesh = std::make_shared<CollisionMesh>();
    for (int r = 0; r <= rings; ++r) {
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * float(M_PI) * float(i) / float(segments);
            float y = -1.0f + 2.0f * float(r) / float(rings);
            float radius = 1.0f + 0.2f * std::sin(y * 2.0f);
            mesh->positions.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
            mesh->uvs.emplace_back(float(i) / float(segments), float(r) / float(rings));
        }
    }
    const uint32_t row = uint32_t(segments) + 1;
    for (uint32_t r = 0; r < uint32_t(rings); ++r) {
        for (uint32_t i = 0; i < uint32_t(segments); ++i) {
            uint32_t b = r * row + i;
            mesh->indices.insert(mesh->indices.end(), {b, b + row, b + 1, b + 1, b + row, b + row + 1});
        }
    }
    return mesh;
}

// A lumpy convex shard of about 0.3 m.
std::shared_ptr<CollisionMesh> Shard(int seed) {
    auto mesh = std::make_shared<CollisionMesh>();
    for (int i = 0; i < 40; ++i) {
        float a = float(i * 37 + seed) * 0.618f, b = float(i * 11 + seed) * 1.3f;
        mesh->positions.emplace_back(0.15f * std::cos(a) * std::sin(b), 0.1f * std::cos(b),
                                     0.15f * std::sin(a) * std::sin(b));
    }
    mesh->indices = {0, 1, 2};  // a hull needs only the points; one triangle keeps the mesh valid
    return mesh;
}

struct Scene {
    MeshCollider* pot = nullptr;
    std::vector<MeshCollider*> shards;

    Scene() {
        Log::SetEchoToStderr(false);
        Engine::Reset(1);
        pot = Add("pot", PotWall(64, 32), false, Vec3(0.0f));
        for (int i = 0; i < 30; ++i) {
            Vec3 at(2.0f + 0.4f * float(i % 6), -0.8f + 0.4f * float(i / 6), 0.5f * float(i % 3));
            shards.push_back(Add("shard", Shard(i), true, at));
        }
        Physics::SyncTransforms();
    }
    ~Scene() { Engine::Reset(1); }

    static MeshCollider* Add(const char* name, std::shared_ptr<CollisionMesh> mesh, bool convex,
                             const Vec3& at) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(at);
        MeshCollider* c = o->AddComponent<MeshCollider>();
        c->SetConvex(convex);
        c->SetMesh(std::move(mesh));
        return c;
    }
};

void BM_RaycastPotWithTextureCoord(benchmark::State& state) {
    Scene scene;
    int i = 0;
    for (auto _ : state) {
        float a = 0.01f * float(i++ % 600);
        Vec3 origin(-5.0f * std::cos(a), 0.3f, -5.0f * std::sin(a));
        RaycastHit hit = Physics::Raycast(origin, -origin);
        benchmark::DoNotOptimize(hit.textureCoord);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastPotWithTextureCoord);

void BM_RaycastMiss(benchmark::State& state) {
    Scene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, 1, 0)).distance);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastMiss);

void BM_SphereCastAmongShards(benchmark::State& state) {
    Scene scene;
    int i = 0;
    for (auto _ : state) {
        Vec3 origin(2.0f + 0.4f * float(i++ % 6), 0.0f, -5.0f);
        benchmark::DoNotOptimize(Physics::SphereCast(origin, 0.15f, Vec3(0, 0, 1)).collider);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SphereCastAmongShards);

void BM_PenetrationOfTwoShards(benchmark::State& state) {
    Scene scene;
    const Quat identity(1, 0, 0, 0);
    int i = 0;
    for (auto _ : state) {
        float apart = 0.05f * float(i++ % 10);  // half overlapping, half apart
        benchmark::DoNotOptimize(Physics::ComputePenetration(*scene.shards[0], Vec3(0.0f), identity,
                                                             *scene.shards[1], Vec3(apart, 0, 0), identity));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PenetrationOfTwoShards);

// A dragged shard moves every frame: the next query brings it up to date first.
void BM_RaycastAfterMovingAShard(benchmark::State& state) {
    Scene scene;
    Transform* dragged = scene.shards[7]->GetTransform();
    int i = 0;
    for (auto _ : state) {
        dragged->SetPosition(Vec3(0.001f * float(i++ % 100), 2.5f, 0.0f));
        benchmark::DoNotOptimize(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)).collider);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAfterMovingAShard);

}  // namespace
