#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/core/CoreFixture.h"

namespace physicstest {

using namespace engine;

// A closed cube of side `size` around the origin, 12 triangles.
inline std::shared_ptr<CollisionMesh> CubeMesh(float size = 1.0f) {
    auto mesh = std::make_shared<CollisionMesh>();
    float h = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        mesh->positions.emplace_back(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h);
    mesh->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

// The open side wall of a cylinder of radius 1 from y = -1 to y = 1, the seam repeated so the texture
// wraps once: vertex column i sits at angle 2πi/segments with u = i/segments, v = (y + 1) / 2.
inline std::shared_ptr<CollisionMesh> CylinderSide(int segments) {
    auto mesh = std::make_shared<CollisionMesh>();
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * float(M_PI) * float(i) / float(segments);
        for (int ring = 0; ring < 2; ++ring) {
            float y = ring == 0 ? -1.0f : 1.0f;
            mesh->positions.emplace_back(std::cos(a), y, std::sin(a));
            mesh->uvs.emplace_back(float(i) / float(segments), (y + 1.0f) * 0.5f);
        }
    }
    for (uint32_t i = 0; i < uint32_t(segments); ++i) {
        uint32_t b = i * 2;
        mesh->indices.insert(mesh->indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
    return mesh;
}

inline BoxCollider* MakeBox(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f)) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform()->SetPosition(position);
    BoxCollider* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

inline MeshCollider* MakeMesh(const std::string& name, std::shared_ptr<const CollisionMesh> mesh, bool convex,
                              const Vec3& position) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform()->SetPosition(position);
    MeshCollider* c = o->AddComponent<MeshCollider>();
    c->SetConvex(convex);
    c->SetMesh(std::move(mesh));
    return c;
}

}  // namespace physicstest
