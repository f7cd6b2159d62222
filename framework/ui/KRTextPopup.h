#pragma once

#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/object/Routine.h"
#include "engine/ui/Label.h"

namespace KR {

// A floating label: it pops up at a world position, grows to full size in 0.1 s, rises while opaque
// for half a second, fades out over the next half while slowing, and then hides (back to the pool).
class KRTextPopup : public engine::Component {
  public:
    engine::Ref<engine::ui::RichLabel> m_text;
    engine::Vec4 m_color{1.0f};
    float m_stateTimer = 0.0f;
    float m_speed = 1.0f;
    float m_delayTimer = -1.0f;

    void ShowText(const engine::Vec3& pos, const std::string& text, const engine::Vec4& c, float speed,
                  float delay);
    // Restarts where the label stands.
    void ShowText(const std::string& text, const engine::Vec4& c, float speed, float delay);
    // Waits delay seconds of scaled time, then shows the label.
    engine::Routine OnShow(float delay);

    void Awake() override;
    void Update() override;

    static void Fields(engine::FieldList<KRTextPopup>& f);

  private:
    void Begin(const std::string& text, const engine::Vec4& c, float speed, float delay);
};

// The pool of floating labels.
class KRTextPopupHandler : public engine::Component {
  public:
    std::vector<engine::Ref<KRTextPopup>> m_texts;

    static KRTextPopupHandler* I();

    KRTextPopup* ShowText(const engine::Vec3& pos, const std::string& text, const engine::Vec4& c,
                          float speed);
    // The first idle label, or the first of the pool when all are busy.
    KRTextPopup* GetText() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Fields(engine::FieldList<KRTextPopupHandler>& f) {
        f.Add("m_texts", &KRTextPopupHandler::m_texts);
    }
};

}  // namespace KR
