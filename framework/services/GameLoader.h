#pragma once

#include "framework/services/KRGameLoader.h"

namespace Potwise {

// The game's loader: one finger only, then the framework's start-up.
class GameLoader : public KR::KRGameLoader {
  public:
    void Awake() override;
    static void Fields(engine::FieldList<GameLoader>& f) { LoaderFields(f); }
};

}  // namespace Potwise
