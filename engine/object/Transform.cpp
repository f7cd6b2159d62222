/*
 * Stores a pose relative to the parent and works out the world pose on demand by recursing up the
 * parent chain, with nothing cached here. World setters convert the given value into the parent's
 * space and store only the local result, so moving a parent carries its children along. The
 * hierarchy is not held here: parent, child and sibling calls go through the owning GameObject and
 * World, so every method that looks up the parent needs an attached object.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

// Copies the local pose only; parent and children belong to the GameObject and stay as they were,
// so the same values can give a different world pose.
Transform& Transform::operator=(const Transform& other) {
    Component::operator=(other);
    m_localPosition = other.m_localPosition;
    m_localRotation = other.m_localRotation;
    m_localScale = other.m_localScale;
    return *this;
}

// Normalised on the way in, because the rotation products and inverses elsewhere expect a unit
// quaternion.
void Transform::SetLocalRotation(const Quat& q) {
    m_localRotation = glm::normalize(q);
}

Vec3 Transform::LocalEulerAngles() const {
    return rotation::ToEuler(m_localRotation);
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    m_localRotation = rotation::FromEuler(degrees);
}

// The local matrix applies first, then each ancestor's, so the cost grows with the depth of the
// tree.
Mat4 Transform::LocalToWorldMatrix() const {
    Mat4 local = ComposeTRS(m_localPosition, m_localRotation, m_localScale);
    Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

// Needs a non-zero scale on every axis up the chain, since a matrix flattened by a zero scale has
// no inverse.
Mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

// The local position is a point in the parent's space, so this object's own rotation and scale
// play no part. With an unrotated parent at x = 10 scaled by 2, local x = 1 gives world x = 12.
Vec3 Transform::Position() const {
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(m_localPosition) : m_localPosition;
}

// The reverse of Position(): under a parent at x = 10 scaled by 2, world x = 12 is stored as (12 -
// 10) / 2 = 1.
void Transform::SetPosition(const Vec3& p) {
    Transform* parent = Parent();
    m_localPosition = parent ? parent->InverseTransformPoint(p) : p;
}

Quat Transform::Rotation() const {
    Transform* parent = Parent();
    return parent ? glm::normalize(parent->Rotation() * m_localRotation) : m_localRotation;
}

// Solves parent * local = q for the local part, hence the parent's inverse on the left.
void Transform::SetRotation(const Quat& q) {
    Transform* parent = Parent();
    m_localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
}

Vec3 Transform::EulerAngles() const {
    return rotation::ToEuler(Rotation());
}

void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(rotation::FromEuler(degrees));
}

// Multiplies axis by axis and ignores rotations in between. Under a parent scaled (2, 1, 1), a
// child turned 90 degrees about z still reports x = 2, though the stretch then runs along its y
// axis.
Vec3 Transform::LossyScale() const {
    Transform* parent = Parent();
    return parent ? parent->LossyScale() * m_localScale : m_localScale;
}

Vec3 Transform::Right() const {
    return Rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::Up() const {
    return Rotation() * Vec3(0, 1, 0);
}
Vec3 Transform::Forward() const {
    return Rotation() * Vec3(0, 0, 1);
}

// w = 1 lets the translation apply; TransformVector passes 0 to leave it out.
Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(LocalToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(WorldToLocalMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::TransformDirection(const Vec3& d) const {
    return Rotation() * d;
}

Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

Vec3 Transform::TransformVector(const Vec3& v) const {
    return Vec3(LocalToWorldMatrix() * Vec4(v, 0.0f));
}

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return Vec3(WorldToLocalMatrix() * Vec4(v, 0.0f));
}

// The sum is made in world space, so Self turns the delta by the rotation but does not scale it.
// Under a parent scaled by 2, a move of 1 changes the local position by 0.5.
void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat q = rotation::FromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left to turn about the world's.
        SetLocalRotation(m_localRotation * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(m_localRotation * rotation::AngleAxis(degrees, axis));
    } else {
        SetRotation(rotation::AngleAxis(degrees, axis) * Rotation());
    }
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 forward = target - Position();
    // A target at the object's own position gives no direction to face, so the rotation is kept.
    if (glm::length(forward) < 1e-8f)
        return;
    SetRotation(rotation::LookRotation(forward, up));
}

Transform* Transform::Parent() const {
    GameObject* parent = GetGameObject()->Parent();
    return parent ? parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // The world pose has to be read before Reparent, because afterwards the same local values are
    // measured from the new parent.
    Vec3 position = Position();
    Quat rotation = Rotation();
    Vec3 scale = LossyScale();
    World::Reparent(GetGameObject(), parent ? parent->GetGameObject() : nullptr);
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        Transform* p = Parent();
        Vec3 parentScale = p ? p->LossyScale() : Vec3(1.0f);
        // World scale 4 under a parent of scale 2 becomes local 2. A parent axis of almost zero
        // cannot be divided by, so the world value is stored unchanged.
        auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
        m_localScale = Vec3(safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                            safeDiv(scale.z, parentScale.z));
    }
}

int Transform::ChildCount() const {
    return GetGameObject()->ChildCount();
}

Transform* Transform::GetChild(int index) const {
    GameObject* child = GetGameObject()->GetChild(index);
    return child ? child->GetTransform() : nullptr;
}

// Descends one level per name: "A/B" finds child "A", then "B" among its children. The first match
// wins among equal names, inactive children count too, and a missing step ends in null. An empty
// part, as in "A/", looks for a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (int i = 0; i < at->ChildCount(); ++i) {
            Transform* child = at->GetChild(i);
            if (child->GetGameObject()->Name() == part) {
                next = child;
                break;
            }
        }
        at = next;
        if (slash == std::string::npos)
            return const_cast<Transform*>(at);
        start = slash + 1;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    return World::SiblingIndex(GetGameObject());
}
void Transform::SetSiblingIndex(int index) {
    World::SetSiblingIndex(GetGameObject(), index);
}
void Transform::SetAsLastSibling() {
    // Relies on World::SetSiblingIndex clamping the index to the end of the list.
    World::SetSiblingIndex(GetGameObject(), 1 << 30);
}
void Transform::SetAsFirstSibling() {
    World::SetSiblingIndex(GetGameObject(), 0);
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->Parent())
        t = p;
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as a child of itself; a null ancestor gives
// false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->Parent()) {
        if (t == ancestor)
            return true;
    }
    return false;
}

}  // namespace engine
