#pragma once

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"

// The wiggle of a rewarded-video button when no video is ready: a failure pulse and a one-second
// decaying shake about the z axis. Enabled only while it wiggles.
class VideoButtonBehavior : public engine::Component {
  public:
    // Seconds since the wiggle started.
    float m_timer = 0.0f;

    static void Fields(engine::FieldList<VideoButtonBehavior>&) {}

    // Starts the wiggle again from its beginning.
    void StartBehaviour();

    void Update() override;
};
