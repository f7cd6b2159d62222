/*
 * Binds the stored field names of the physics components to their members and registers the four
 * kinds. The fields are bound straight to the members, past the setters, so the collider kinds
 * mark their shape dirty in an AfterRead callback. Rigidbody needs no such callback for mass,
 * gravity use or the kinematic switch, since PhysicsWorld::Sync compares those with what it last
 * applied.
 */
#include "engine/physics/PhysicsKinds.h"

#include "engine/object/FieldList.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void BoxCollider::Fields(FieldList<BoxCollider>& f) {
    f.Add("m_size", &BoxCollider::m_size)
        .Add("m_center", &BoxCollider::m_center)
        .AfterRead([](BoxCollider& c) { c.MarkShapeDirty(); });
}

void SphereCollider::Fields(FieldList<SphereCollider>& f) {
    f.Add("m_radius", &SphereCollider::m_radius)
        .Add("m_center", &SphereCollider::m_center)
        .AfterRead([](SphereCollider& c) { c.MarkShapeDirty(); });
}

void MeshCollider::Fields(FieldList<MeshCollider>& f) {
    f.Add("m_convex", &MeshCollider::m_convex).AfterRead([](MeshCollider& c) {
        c.MarkShapeDirty();
        // The filter must have its mesh by now. If it has none, the collider keeps whatever mesh
        // it already had.
        auto* filter = c.GetGameObject()->GetComponent<MeshFilter>();
        if (!filter || !filter->m_mesh)
            return;
        // Each read makes a fresh copy with an empty tree slot, so a tree cached for earlier
        // geometry cannot be picked up.
        auto data = std::make_shared<CollisionMesh>();
        data->positions = filter->m_mesh->Vertices();
        data->indices = filter->m_mesh->Triangles();
        data->uvs = filter->m_mesh->UVs();
        c.SetMesh(data);
    });
}

void Rigidbody::Fields(FieldList<Rigidbody>& f) {
    f.Add("m_mass", &Rigidbody::mass)
        .Add("m_useGravity", &Rigidbody::useGravity)
        .Add("m_isKinematic", &Rigidbody::isKinematic)
        .Add("m_drag", &Rigidbody::drag)
        .Add("m_angularDrag", &Rigidbody::angularDrag);
}

void RegisterPhysicsKinds() {
    RegisterKind<BoxCollider>("BoxCollider");
    RegisterKind<SphereCollider>("SphereCollider");
    RegisterKind<MeshCollider>("MeshCollider");
    RegisterKind<Rigidbody>("Rigidbody");
}

}  // namespace engine
