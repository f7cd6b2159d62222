/*
 * Gives each new object the next id and its own life flag, and stacks clone contexts so that Remap
 * asks the innermost one.
 */
#include "engine/object/Object.h"

namespace engine {
namespace {

int64_t g_nextId = 1;
CloneContext* g_cloneContext = nullptr;

}  // namespace

Object::Object() : m_id(g_nextId++), m_life(std::make_shared<ObjectLife>()) {}

Object::~Object() {
    m_life->destroyed = true;
}

CloneContext::CloneContext(std::unordered_map<const Object*, Object*>& map)
    : m_map(map), m_previous(g_cloneContext) {
    g_cloneContext = this;
}

CloneContext::~CloneContext() {
    // Contexts must end in reverse order of creation, or this would restore a dead one.
    g_cloneContext = m_previous;
}

Object* CloneContext::Remap(const Object* original) {
    if (!g_cloneContext)
        return nullptr;
    auto it = g_cloneContext->m_map.find(original);
    return it == g_cloneContext->m_map.end() ? nullptr : it->second;
}

}  // namespace engine
