/*
 * Keeps one shared list of non-owning pointers to hit testers, which join when enabled and leave
 * when disabled or destroyed.
 */
#include "engine/ui/BaseRaycaster.h"

#include <algorithm>

namespace engine::ui {

namespace {
std::vector<BaseRaycaster*>& List() {
    static std::vector<BaseRaycaster*> list;
    return list;
}
}  // namespace

void BaseRaycaster::OnEnable() {
    Register(this);
}
void BaseRaycaster::OnDisable() {
    Unregister(this);
}
void BaseRaycaster::OnDestroy() {
    Unregister(this);
}

const std::vector<BaseRaycaster*>& BaseRaycaster::Registered() {
    return List();
}

void BaseRaycaster::Register(BaseRaycaster* r) {
    auto& list = List();
    // Enabling twice must not list a hit tester twice.
    if (std::find(list.begin(), list.end(), r) == list.end())
        list.push_back(r);
}

void BaseRaycaster::Unregister(BaseRaycaster* r) {
    auto& list = List();
    // Removing an absent pointer changes nothing, so destruction may follow disabling.
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
}

}  // namespace engine::ui
