#pragma once

#include "engine/object/Component.h"

namespace engine {
class GameObject;
}

namespace KR {

// A component that resolves its references to its own and its children's components when it is
// created. SetUp(true) looks every reference up again (editor tooling).
class PreSet : public engine::Component {
  public:
    void Awake() override { SetUp(false); }
    virtual void SetUp(bool editor);

    // SetUp(true) on every PreSet below obj (inactive ones too), or in the open scenes when obj is none.
    static void SetUpS(engine::GameObject* obj);
};

}  // namespace KR
