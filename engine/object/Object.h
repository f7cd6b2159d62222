#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

// Shared between an object and every reference to it, so a reference can tell that its object was
// destroyed even after the object's memory is gone.
struct ObjectLife {
    bool destroyed = false;
};

// Base of scene objects and components: a name, an id and a life that references watch.
class Object {
  public:
    Object();
    virtual ~Object();

    // Copying an object's contents never copies its identity (used when cloning templates).
    Object(const Object&) = delete;
    Object& operator=(const Object&) { return *this; }

    int64_t InstanceId() const { return m_id; }
    bool IsDestroyed() const { return m_life->destroyed; }
    const std::shared_ptr<ObjectLife>& Life() const { return m_life; }

  protected:
    friend class World;
    void MarkDestroyed() { m_life->destroyed = true; }

  private:
    int64_t m_id;
    std::shared_ptr<ObjectLife> m_life;
};

// While a template is cloned, references copied inside the clone are redirected from the original's
// objects to their copies. Set by the cloning code only.
class CloneContext {
  public:
    explicit CloneContext(std::unordered_map<const Object*, Object*>& map);
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static Object* Remap(const Object* original);

  private:
    std::unordered_map<const Object*, Object*>& m_map;
    CloneContext* m_previous;
};

// A reference to an object or component that compares as none once its target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    template <class U>
    Ref(const Ref<U>& other) {
        Set(other.Get());
    }
    Ref(const Ref& other) { CopyFrom(other); }
    Ref& operator=(const Ref& other) {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Set(nullptr);
        return *this;
    }

    T* Get() const { return (m_target && !m_life->destroyed) ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  private:
    void Set(T* target) {
        m_target = target;
        m_life = target ? static_cast<const Object*>(target)->Life() : nullptr;
    }
    void CopyFrom(const Ref& other) {
        T* target = other.m_target;
        if (target) {
            if (Object* mapped = CloneContext::Remap(static_cast<const Object*>(target))) {
                target = static_cast<T*>(mapped);
                Set(target);
                return;
            }
        }
        m_target = other.m_target;
        m_life = other.m_life;
    }

    T* m_target = nullptr;
    std::shared_ptr<ObjectLife> m_life;
};

}  // namespace engine
