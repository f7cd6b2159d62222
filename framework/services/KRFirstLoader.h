#pragma once

#include <memory>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

namespace engine {
class AsyncOperation;
}

namespace KR {

// The first scene's loader: reads the audio switches, silences the log for the run, lets two frames
// be drawn and then loads "LoadingScene" beside the first scene.
class KRFirstLoader : public engine::Component {
  public:
    static constexpr const char* LOADING_SCENE = "LoadingScene";

    std::shared_ptr<engine::AsyncOperation> m_async;

    void Awake() override;
    void Start() override;

    static void Fields(engine::FieldList<KRFirstLoader>&) {}

  private:
    engine::Routine Load();
};

}  // namespace KR
