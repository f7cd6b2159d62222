/*
 * Builds a scene and lists those roots that are not marked destroyed.
 */
#include "engine/object/Scene.h"

#include "engine/object/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int handle) : m_name(std::move(name)), m_handle(handle) {}

// Defined here because deleting the roots needs GameObject's full type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& root : m_roots) {
        if (!root->IsDestroyed())
            out.push_back(root.get());
    }
    return out;
}

}  // namespace engine
