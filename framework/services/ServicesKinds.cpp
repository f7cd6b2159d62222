/*
 * Ties each service component type to the kind name it goes by in data; the strings are lookup
 * keys, so changing one breaks files that use it.
 */
#include "framework/services/ServicesKinds.h"

#include "engine/object/FieldList.h"
#include "framework/services/KRAudioManager.h"
#include "framework/services/KRText.h"
#include "framework/services/theLocalizer.h"

namespace KR {

void RegisterServicesKinds() {
    engine::RegisterKind<KRAudioManager>("KRAudioManager");
    engine::RegisterKind<theLocalizer>("theLocalizer");
    engine::RegisterKind<KRText>("KRText");
    engine::RegisterKind<KRChangeFont>("KRChangeFont");
    engine::RegisterKind<KRChangeRichFont>("KRChangeRichFont");
}

}  // namespace KR
