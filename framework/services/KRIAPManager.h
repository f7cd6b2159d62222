#pragma once

#include "engine/object/FieldList.h"
#include "framework/motion/Singleton.h"

namespace KR {

// The purchases manager: a scene singleton with no behaviour of its own in this game.
class KRIAPManager : public Singleton<KRIAPManager> {
  public:
    static constexpr const char* PACK_NO_ADS = "NO_ADS";
    static bool IsInstalled() { return bInstalled; }
    void Awake() override { (void)Instance(); }

    static void Fields(engine::FieldList<KRIAPManager>&) {}
};

}  // namespace KR
