#include "framework/ui/UIKinds.h"

#include "engine/core/FieldList.h"
#include "framework/ui/KRTextPopup.h"
#include "framework/ui/UIHandler.h"
#include "framework/ui/UIHandlerB.h"
#include "framework/ui/UIKRMessageBox.h"
#include "framework/ui/UIKRRatePopup.h"
#include "framework/ui/UILayout.h"
#include "framework/ui/UIMovHelper.h"
#include "framework/ui/UIPage.h"
#include "framework/ui/UITextPopupMenu.h"

namespace KR {

void RegisterUIKinds() {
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
    engine::RegisterKind<KRTextPopupHandler>("KRTextPopupHandler");
}

}  // namespace KR
