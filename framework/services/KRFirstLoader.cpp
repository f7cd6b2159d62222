#include "framework/services/KRFirstLoader.h"

#include "engine/core/Log.h"
#include "engine/object/SceneManager.h"
#include "framework/services/KRMusicSave.h"

namespace KR {

void KRFirstLoader::Awake() {
    KRMusicSave::Init();
    engine::Log::SetEnabled(false);
}

void KRFirstLoader::Start() {
    StartCoroutine(Load());
}

engine::Routine KRFirstLoader::Load() {
    // 1. Two frames are drawn first.
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    // 2.
    m_async = engine::SceneManager::LoadSceneAsync(LOADING_SCENE, engine::LoadSceneMode::Additive);
    if (!m_async)
        co_return;
    m_async->SetAllowSceneActivation(false);
    // 3. A held load stops at 0.9, so this passes as soon as the scene is ready.
    while (m_async->Progress() <= 0.815f)
        co_await engine::NextFrame();
    // 4.
    m_async->SetAllowSceneActivation(true);
    m_async = nullptr;
}

}  // namespace KR
