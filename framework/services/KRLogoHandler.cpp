/*
 * Starts the logo scene's two actions: the fade into the next scene and the jingle.
 */
#include "framework/services/KRLogoHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "framework/services/FadeOutScreen.h"
#include "framework/services/KRMusicSave.h"

namespace KR {

void KRLogoHandler::Start() {
    // Without a fade object this starts no scene change.
    if (FadeOutScreen* fade = FadeOutScreen::Instance())
        fade->LoadScene(m_nextScene, 2.0f);
}

engine::Routine KRLogoHandler::LoadLevelByFade() {
    // The wait suspends only this coroutine, so the logo scene keeps running until the load.
    co_await engine::WaitForSeconds(2.15f);
    engine::SceneManager::LoadScene(m_nextScene, engine::LoadSceneMode::Single);
}

void KorvellLogo::Start() {
    auto* source = GetGameObject()->GetComponent<engine::AudioSource>();
    if (KRMusicSave::SoundIsOn && source)
        source->Play();
}

}  // namespace KR
