#include "framework/ui/UIKinds.h"

#include "engine/object/FieldList.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIDump.h"
#include "framework/ui/KRTextPopup.h"
#include "framework/ui/RadiusRaycastHandler.h"
#include "framework/ui/RadiusRaycaster.h"
#include "framework/ui/UIHandler.h"
#include "framework/ui/UIHandlerB.h"
#include "framework/ui/UIKRMessageBox.h"
#include "framework/ui/UIKRRatePopup.h"
#include "framework/ui/UILayout.h"
#include "framework/ui/UIMovHelper.h"
#include "framework/ui/UIPage.h"
#include "framework/ui/UIShowcase.h"
#include "framework/ui/UITextPopupMenu.h"

namespace KR {

namespace {

// The page hit tester's authored switches (its class has no field list of its own).
void RegisterRadiusRaycaster() {
    engine::ComponentRegistry::Register<RadiusRaycaster>(
        "RadiusRaycaster",
        [](RadiusRaycaster& c, engine::FieldReader& f) {
            f.Bool("m_globalRadiusOverload", c.m_globalRadiusOverload);
            f.Float("m_globalRadiusOverloadX", c.m_globalRadiusOverloadX);
            f.Float("m_globalRadiusOverloadY", c.m_globalRadiusOverloadY);
        },
        [](const RadiusRaycaster& c) {
            return nlohmann::ordered_json{{"m_globalRadiusOverload", c.m_globalRadiusOverload},
                                          {"m_globalRadiusOverloadX", c.m_globalRadiusOverloadX},
                                          {"m_globalRadiusOverloadY", c.m_globalRadiusOverloadY}};
        });
}

// The one hit tester the event system asks for all page hit testers; it has nothing to author.
void RegisterRadiusRaycastHandler() {
    engine::ComponentRegistry::Register<RadiusRaycastHandler>(
        "RadiusRaycastHandler", [](RadiusRaycastHandler&, engine::FieldReader&) {});
}

// The state dump's "ui" section: buttons name their page, and the handler adds its pages, its
// enabled list and its stack.
void AddPagesToTheDump() {
    static bool done = false;
    if (done)
        return;
    done = true;
    engine::ui::UIDump::MarkPageKind<UIPage>();
    engine::ui::UIDump::AddExtension("pages", [](nlohmann::ordered_json& ui) {
        nlohmann::ordered_json state =
            UIHandler::I() ? UIHandler::I()->DumpState()
                           : nlohmann::ordered_json{{"pages", nlohmann::ordered_json::array()},
                                                    {"enabled", nlohmann::ordered_json::array()},
                                                    {"stack", nlohmann::ordered_json::array()}};
        for (auto& [key, value] : state.items())
            ui[key] = value;
    });
}

}  // namespace

void RegisterUIKinds() {
    // The sprite loader registers itself on first use; the page layouts name sprites by path.
    (void)engine::ui::Sprite::Load(std::string());
    RegisterRadiusRaycaster();
    RegisterRadiusRaycastHandler();
    AddPagesToTheDump();
    engine::RegisterKind<UIPage>("UIPage");
    engine::RegisterKind<UIHandler>("UIHandler");
    engine::RegisterKind<UIHandlerB>("UIHandlerB");
    engine::RegisterKind<UIMovHelper>("UIMovHelper");
    engine::RegisterKind<UIMovHelper2>("UIMovHelper2");
    engine::RegisterKind<UIListAutoResize>("UIListAutoResize");
    engine::RegisterKind<UIScalable>("UIScalable");
    engine::RegisterKind<UISnapItem>("UISnapItem");
    engine::RegisterKind<UIKRMessageBox>("UIKRMessageBox");
    engine::RegisterKind<UITextPopupMenu>("UITextPopupMenu");
    engine::RegisterKind<UIKRRatePopup>("UIKRRatePopup");
    engine::RegisterKind<UIKRRateMenu>("UIKRRateMenu");
    engine::RegisterKind<ShowRatePopup>("ShowRatePopup");
    engine::RegisterKind<KRTextPopup>("KRTextPopup");
    engine::RegisterKind<UIShowcase>("UIShowcase");
    engine::RegisterKind<KRTextPopupHandler>("KRTextPopupHandler");
}

}  // namespace KR
