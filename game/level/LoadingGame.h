#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

// Starts the first level of a launch: before its first frame it opens the loading scene for the next
// normal level.
class LoadingGame : public engine::Component {
  public:
    void Start() override;

    static void Fields(engine::FieldList<LoadingGame>&) {}
};
