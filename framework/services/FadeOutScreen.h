#pragma once

#include <memory>
#include <string>

#include "engine/object/FieldList.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"
#include "framework/motion/Singleton.h"

namespace engine {
class AsyncOperation;
class Texture;
}  // namespace engine

namespace KR {

// A full-screen black overlay that fades, and switches scenes only when the new scene is ready and
// the screen is fully black.
class FadeOutScreen : public Singleton<FadeOutScreen> {
  public:
    std::shared_ptr<engine::Texture> m_fadeOutTexture;
    float m_fFadeSpeed = 2.0f;
    float m_fSpeedFactor = 1.0f;
    int m_fDrawDept = -1000;
    float m_fAlpha = 1.0f;
    int m_nFadeDir = -1;
    std::shared_ptr<engine::AsyncOperation> m_async;
    std::string m_sceneToLoad;

    void Awake() override;
    void Update() override;

    float LoadScene(const std::string& sScene, float speed);
    void LoadSceneAsync(const std::string& sScene, float speed);
    float BeginFade(int direction, float fSpeedFactor);
    bool IsDir(int nDir) const { return nDir == m_nFadeDir; }
    bool IsFinished(int nDir) const;
    void Reset(float fAlpla) { m_fAlpha = fAlpla; }

    // One drawing pass of the overlay: the fade moves by the last frame's time, then draws.
    void OnGUI();

    static void Fields(engine::FieldList<FadeOutScreen>& f) {
        f.Add("m_fadeOutTexture", &FadeOutScreen::m_fadeOutTexture)
            .Add("m_fFadeSpeed", &FadeOutScreen::m_fFadeSpeed)
            .Add("m_fDrawDept", &FadeOutScreen::m_fDrawDept);
    }

  private:
    void EnsureOverlay();
    int m_lastPassFrame = -1;
    int m_createdFrame = 0;
    static inline bool s_textureChecked = false;
    friend class FadeOverlay;
};

// Draws the fade in the engine's overlay pass (a helper on the fade's own object).
class FadeOverlay : public engine::OverlayBehaviour {
  public:
    engine::Ref<FadeOutScreen> m_fade;
    void OnOverlay() override;
};

}  // namespace KR
