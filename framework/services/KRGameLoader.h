#pragma once

#include <memory>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/render/Texture.h"

namespace engine {
class Prefab;
class Texture2D;
}  // namespace engine

namespace KR {

// The loading scene's loader: brings every app service up once, in a fixed order.
class KRGameLoader : public engine::Component {
  public:
    static inline KRGameLoader* _i = nullptr;
    static inline bool GA_hasInitializeBeenCalled = false;

    std::shared_ptr<engine::Prefab> UITemplate;
    std::shared_ptr<engine::Prefab> IAPTemplate;
    std::shared_ptr<engine::Texture2D> m_gameIcon;

    // The icon of the loader now alive, or none.
    static std::shared_ptr<engine::Texture2D> GameIcon();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The social network's start-up hook: nothing to start in this game.
    static void InitSocialSdk() {}
    // A new process (the runner and tests).
    static void ResetForNewRun();

    template <class L>
    static void LoaderFields(engine::FieldList<L>& f) {
        f.template Add<std::shared_ptr<engine::Prefab>>("UITemplate", &KRGameLoader::UITemplate)
            .template Add<std::shared_ptr<engine::Prefab>>("IAPTemplate", &KRGameLoader::IAPTemplate)
            .template Add<std::shared_ptr<engine::Texture2D>>("m_gameIcon", &KRGameLoader::m_gameIcon);
    }
    static void Fields(engine::FieldList<KRGameLoader>& f) { LoaderFields(f); }
};

}  // namespace KR
