#pragma once

#include <string>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"

namespace engine {

enum class Space { Self, World };

// Position, rotation and scale of an object relative to its parent, and the world pose derived from
// them. The hierarchy itself is kept by the objects; these are its transform-side views.
class Transform : public Component {
  public:
    Transform& operator=(const Transform& other);

    const Vec3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vec3& p) { m_localPosition = p; }
    const Quat& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quat& q);
    const Vec3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vec3& s) { m_localScale = s; }
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    // The world scale, as far as a scale can express it.
    Vec3 LossyScale() const;

    Vec3 Right() const;
    Vec3 Up() const;
    Vec3 Forward() const;

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    // Directions are rotated only; vectors are also scaled.
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* Parent() const;
    // Re-parents, keeping the world pose (worldPositionStays) or the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by "/".
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* Root() const;
    bool IsChildOf(const Transform* ancestor) const;

  private:
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
};

}  // namespace engine
