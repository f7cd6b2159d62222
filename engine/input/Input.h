#pragma once

#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

enum class KeyCode { Escape, Space, Return, Left, Right, Up, Down, Other };

// One raw input event as a backend or an input script reports it. Positions are pixels from the
// bottom-left corner of the screen. Pointer 0 is the mouse or the first touch.
struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
    Type type = Type::PointerMove;
    int pointer = 0;
    float x = 0.0f;
    float y = 0.0f;
    KeyCode key = KeyCode::Other;
};

// The primary pointer and the keys, sampled once per frame from the events gathered since the last
// frame. A press and a release inside one frame both count.
class Input {
  public:
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vec3 MousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Backends and scripts.
    static void QueueEvent(const InputEvent& event);
    // Frame loop: applies the queued events.
    static void BeginFrame();
    static void Reset();
};

// The screen (or window) size in pixels.
class Screen {
  public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace engine
