#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

namespace Tesmoor {

// A one-shot flag for preparation work done while a designer edits the object (collecting the parts
// a component drives). Tools call OnValidate() after changing values; the work runs once.
class OnValidateHelper : public engine::Component {
  public:
    bool m_validate = true;

    void OnValidate() { (void)OnValidateCheck(); }

    static void Fields(engine::FieldList<OnValidateHelper>& f) {
        f.Add("m_validate", &OnValidateHelper::m_validate);
    }

  protected:
    // Returns whether the preparation ran. The base only clears the flag.
    virtual bool OnValidateCheck();
};

}  // namespace Tesmoor
