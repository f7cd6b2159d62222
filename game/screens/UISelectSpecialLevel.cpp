/*
 * Wires a screen of level buttons and routes their clicks. Awake connects the listeners; OnEnable
 * and each unlock run UpdateInfos, which hands every button its own id again. A click on an
 * unlocked level loads it, while a click on a locked one records the unlock and stays on this
 * screen.
 */
#include "game/screens/UISelectSpecialLevel.h"

#include "engine/object/GameObject.h"
#include "game/level/LoadLevel.h"
#include "game/level/UserData.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/UILevelButton.h"

void UISelectSpecialLevel::Fields(engine::FieldList<UISelectSpecialLevel>& f) {
    f.Add("m_canvas", &UISelectSpecialLevel::m_canvas)
        .Add("m_levelButtons", &UISelectSpecialLevel::m_levelButtons);
}

void UISelectSpecialLevel::Awake() {
    Potwise::BindButtonsByName(GetGameObject(), {"BackButton", "LevelNodeButton"},
                               [this](const std::string& name) { OnButtonClicked(name); });
    for (const auto& lb : m_levelButtons) {
        if (lb && lb->m_button) {
            // The listener holds its own Ref and calls Get only at the click; OnLevelButtonClicked
            // returns when that gives null.
            engine::Ref<UILevelButton> target = lb;
            lb->m_button->OnClick().AddListener([this, target] { OnLevelButtonClicked(target.Get()); });
        }
    }
}

void UISelectSpecialLevel::OnEnable() {
    UpdateInfos();
}

void UISelectSpecialLevel::UpdateInfos() {
    for (const auto& lb : m_levelButtons) {
        if (lb)
            lb->SetID(lb->m_id);
    }
}

void UISelectSpecialLevel::OnButtonClicked(const std::string& buttonName) {
    if (buttonName == "BackButton")
        GetGameObject()->SetActive(false);
}

void UISelectSpecialLevel::OnLevelButtonClicked(UILevelButton* lb) {
    if (!lb)
        return;
    if (lb->IsUnlocked()) {
        Potwise::LoadLevel::Load(lb->m_id);
        return;
    }
    UserData::SetSpecialLevelUnlocked(lb->m_id);
    UpdateInfos();
}
