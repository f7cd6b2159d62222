#pragma once

#include <string>

#include "engine/object/GameObject.h"

namespace motion_detail {

// Depth-first through the descendants (not obj itself), children in order: a child named exactly
// `name` that carries a T wins; otherwise its own subtree is searched before the next sibling.
template <class T>
T* FindChildRecursive(const engine::GameObject* obj, const std::string& name) {
    if (!obj)
        return nullptr;
    for (int i = 0; i < obj->ChildCount(); ++i) {
        const engine::GameObject* child = obj->GetChild(i);
        if (child->IsDestroyed())
            continue;
        if (child->Name() == name) {
            if (T* hit = child->GetComponent<T>())
                return hit;
        }
        if (T* deeper = FindChildRecursive<T>(child, name))
            return deeper;
    }
    return nullptr;
}

}  // namespace motion_detail
