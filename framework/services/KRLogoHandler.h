#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

namespace KR {

// Hands the logo scene over to the next scene through the fade.
class KRLogoHandler : public engine::Component {
  public:
    std::string m_nextScene = "IngameScene";

    void Start() override;
    // Waits 2.15 s of game time and opens the next scene directly, without a fade.
    engine::Routine LoadLevelByFade();

    static void Fields(engine::FieldList<KRLogoHandler>& f) {
        f.Add("m_nextScene", &KRLogoHandler::m_nextScene);
    }
};

// The studio logo: plays the jingle on its own object's audio source when sound is on.
class KorvellLogo : public engine::Component {
  public:
    void Start() override;
    static void Fields(engine::FieldList<KorvellLogo>&) {}
};

}  // namespace KR
