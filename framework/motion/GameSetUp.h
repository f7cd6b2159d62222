#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

namespace Tesmoor {

// One finger and 60 frames per second, set as soon as the object is created.
class GameSetUp : public engine::Component {
  public:
    void Awake() override;

    static void Fields(engine::FieldList<GameSetUp>&) {}
};

// An editor-only marker object (a spawn point, a view target): its renderer is hidden at start.
class Marker : public engine::Component {
  public:
    void Start() override;

    static void Fields(engine::FieldList<Marker>&) {}
};

}  // namespace Tesmoor
