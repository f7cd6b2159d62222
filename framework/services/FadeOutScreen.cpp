/*
 * Covers the screen with a texture whose opacity rises and falls, and switches scenes behind it.
 * LoadScene loads at once and darkens when the load is nearly ready, while LoadSceneAsync darkens
 * first and then loads. Both hold back activation until Update sees full cover. The opacity moves
 * in OnGUI, reached through a FadeOverlay on the same object, or in Update when no drawing pass
 * ran.
 */
#include "framework/services/FadeOutScreen.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace KR {
namespace {

std::shared_ptr<engine::Texture> BlackTexture() {
    return engine::Resources::Load<engine::Texture>("Textures/black_bg");
}

}  // namespace

void FadeOutScreen::Awake() {
    if (!m_fadeOutTexture)
        m_fadeOutTexture = BlackTexture();
    m_fAlpha = 0.0f;
    m_nFadeDir = -1;
    m_createdFrame = engine::Time::FrameCount();
    EnsureOverlay();
}

// Reuses an overlay already on the object, so repeated calls add no second one, and refreshes its
// back pointer and depth.
void FadeOutScreen::EnsureOverlay() {
    auto* overlay = GetGameObject()->GetComponent<FadeOverlay>();
    if (!overlay)
        overlay = GetGameObject()->AddComponent<FadeOverlay>();
    overlay->m_fade = this;
    overlay->m_overlayDepth = m_fDrawDept;
}

float FadeOutScreen::LoadScene(const std::string& sScene, float speed) {
    if (sScene.empty()) {
        m_async = nullptr;
        return 0.0f;
    }
    m_async = engine::SceneManager::LoadSceneAsync(sScene, engine::LoadSceneMode::Single);
    // The new scene must not appear until Update finds the cover complete.
    if (m_async)
        m_async->SetAllowSceneActivation(false);
    m_nFadeDir = -1;
    m_fSpeedFactor = speed;
    return 1.0f / m_fFadeSpeed;
}

void FadeOutScreen::LoadSceneAsync(const std::string& sScene, float speed) {
    m_async = nullptr;
    if (sScene.empty())
        return;
    // Only the name is stored; Update starts the load once the screen is covered.
    m_sceneToLoad = sScene;
    m_nFadeDir = 1;
    m_fSpeedFactor = speed;
}

float FadeOutScreen::BeginFade(int direction, float fSpeedFactor) {
    m_fSpeedFactor = fSpeedFactor;
    m_nFadeDir = direction;
    // Seconds for a full fade: a fade speed of 0.5 with factor 2 gives 1. Neither may be zero.
    return 1.0f / (m_fFadeSpeed * fSpeedFactor);
}

bool FadeOutScreen::IsFinished(int nDir) const {
    return nDir == -1 ? m_fAlpha <= 0.001f : m_fAlpha >= 0.999f;
}

void FadeOutScreen::Update() {
    // Without a drawing pass (headless runs without pictures) the fade still moves once a frame.
    const int frame = engine::Time::FrameCount();
    // Acts only if the previous frame had no OnGUI pass, so the opacity is not moved twice. An
    // object created in frame 10 is first checked in frame 12, for frame 11.
    if (frame - 1 > m_createdFrame && m_lastPassFrame < frame - 1) {
        m_lastPassFrame = frame - 1;
        m_fAlpha +=
            m_fFadeSpeed * static_cast<float>(m_nFadeDir) * engine::Time::DeltaTime() * m_fSpeedFactor;
        m_fAlpha = std::clamp(m_fAlpha, 0.0f, 1.0f);
    }
    // 1.
    if (m_async && m_async->Progress() >= 0.9f && !m_async->AllowSceneActivation()) {
        // A load begun by LoadScene is still fading toward clear here; one begun by LoadSceneAsync
        // is already dark and keeps its speed.
        if (m_nFadeDir != 1) {
            m_nFadeDir = 1;
            m_fSpeedFactor = 1.0f;
        }
        if (m_fAlpha >= 0.999f)
            m_async->SetAllowSceneActivation(true);
    }
    // 2.
    if (!m_sceneToLoad.empty() && m_nFadeDir == 1 && m_fAlpha >= 0.999f) {
        m_async = engine::SceneManager::LoadSceneAsync(m_sceneToLoad, engine::LoadSceneMode::Single);
        if (m_async)
            m_async->SetAllowSceneActivation(false);
        // The direction and opacity stay at full cover, so a name left here would start the load
        // again next frame.
        m_sceneToLoad.clear();
    }
}

void FadeOutScreen::OnGUI() {
    // 1.
    if (!s_textureChecked) {
        s_textureChecked = true;
        if (!m_fadeOutTexture)
            m_fadeOutTexture = BlackTexture();
    }
    // Tells Update that this frame's fade step is done.
    m_lastPassFrame = engine::Time::FrameCount();
    // 2.
    m_fAlpha += m_fFadeSpeed * static_cast<float>(m_nFadeDir) * engine::Time::DeltaTime() * m_fSpeedFactor;
    // 3.
    if (m_fAlpha < 0.0f) {
        m_fAlpha = 0.0f;
        return;
    }
    // 4.
    m_fAlpha = std::min(m_fAlpha, 1.0f);
    if (m_fAlpha <= 0.00001f)
        return;
    // 5.
    const engine::Rect screen(0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height()));
    engine::Graphics::DrawTexture(screen, m_fadeOutTexture.get(), nullptr,
                                  engine::Vec4(1.0f, 1.0f, 1.0f, m_fAlpha));
}

// Forwards the overlay pass to the fade, which does its moving and drawing in OnGUI.
void FadeOverlay::OnOverlay() {
    if (m_fade)
        m_fade->OnGUI();
}

}  // namespace KR
