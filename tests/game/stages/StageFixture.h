#pragma once

#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "framework/motion/CombineEffect.h"

namespace stagetest {

// A looping effect of one particle system, as the kiln's fire and the spray are authored.
inline Tesmoor::CombineEffect* MakeEffect(const char* name) {
    engine::GameObject* o = engine::GameObject::Create(name);
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->m_playOnAwake = false;
    p->m_looping = true;
    auto* effect = o->AddComponent<Tesmoor::CombineEffect>();
    effect->OnValidate();
    return effect;
}

}  // namespace stagetest
