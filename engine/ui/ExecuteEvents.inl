#pragma once

// Template part of EventSystem.h.

#include "engine/object/GameObject.h"

namespace engine::ui {

namespace detail {

template <class Handler>
bool HasHandler(GameObject* object) {
    for (const auto& c : object->Components()) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled())
            continue;
        if (dynamic_cast<Handler*>(c.get()))
            return true;
    }
    return false;
}

}  // namespace detail

template <class Handler>
GameObject* ExecuteEvents::GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent()) {
        if (o->IsDestroyed())
            return nullptr;
        if (detail::HasHandler<Handler>(o))
            return o;
    }
    return nullptr;
}

template <class Handler, class Call>
bool ExecuteEvents::Execute(GameObject* target, Call call) {
    if (!target || target->IsDestroyed())
        return false;
    Ref<GameObject> alive(target);
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->Components()) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled())
            continue;
        if (dynamic_cast<Handler*>(c.get()))
            handlers.emplace_back(c.get());
    }
    bool heard = false;
    for (const Ref<Component>& h : handlers) {
        if (!alive)
            break;
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        call(*dynamic_cast<Handler*>(c));
        heard = true;
    }
    return heard;
}

template <class Handler, class Call>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* start, Call call) {
    GameObject* target = GetEventHandler<Handler>(start);
    return Execute<Handler>(target, call) ? target : nullptr;
}

}  // namespace engine::ui
