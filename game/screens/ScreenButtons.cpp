/*
 * Connects the named buttons below a screen's root to one shared handler.
 */
#include "game/screens/ScreenButtons.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace Potwise {

void BindButtonsByName(engine::GameObject* root, std::initializer_list<const char*> names,
                       const std::function<void(const std::string&)>& handler) {
    for (engine::ui::Button* button : root->GetComponentsInChildren<engine::ui::Button>(true)) {
        const std::string& name = button->GetGameObject()->Name();
        for (const char* wanted : names) {
            if (name == wanted) {
                // The listener copies handler and name, since both are references here and the
                // click comes after this call has returned.
                button->OnClick().AddListener([handler, name] { handler(name); });
                // A name listed twice still adds one listener.
                break;
            }
        }
    }
}

}  // namespace Potwise
