/*
 * Holds a scene's name, handle and root objects; the scene owns its roots, and callers get plain
 * pointers.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// An open scene: a name and its root objects in order.
class Scene {
  public:
    Scene(std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    int Handle() const { return m_handle; }
    bool IsLoaded() const { return m_loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;
    // Counts destroyed roots still in the list, so it can exceed the size of GetRootGameObjects.
    int RootCount() const { return static_cast<int>(m_roots.size()); }

  private:
    friend class World;
    std::string m_name;
    int m_handle;
    bool m_loaded = true;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

}  // namespace engine
