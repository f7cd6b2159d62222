#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"
#include "engine/object/Routine.h"
#include "engine/ui/Label.h"

namespace KR {

// The UI page showcase (assets/Scenes/UIShowcase.scene.json): its buttons open the framework's pages from the
// UI template (message box with one or three buttons, text pop-up, rating prompt, rate menu, or all of them
// at once), and a status line says what happened. Without a page handler it clones the template first, as the
// boot would.
class UIShowcase : public engine::Component {
  public:
    static constexpr const char* kTemplate = "UIs/UITemplate";

    engine::Ref<engine::ui::Label> m_status;

    void Start() override;

    static void Fields(engine::FieldList<UIShowcase>& f) { f.Add("m_status", &UIShowcase::m_status); }

  private:
    void Bind(const char* buttonName, void (UIShowcase::*action)());
    void Status(const std::string& text);
    void OpenMessageBox();
    void OpenThreeButtons();
    void OpenTextPopup();
    void OpenRatePopup();
    void OpenRateMenu();
    void OpenAllPages();
    engine::Routine OpenAll();
};

}  // namespace KR
