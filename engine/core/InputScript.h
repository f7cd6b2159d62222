#pragma once

#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

// Timed input for headless runs, bots and tests: a small text format, one event a line.
//
//   # comment
//   <when> down  <x> <y>        pointer pressed at (x, y), pixels from the bottom-left corner
//   <when> move  <x> <y>        pointer moved
//   <when> up    <x> <y>        pointer released
//   <when> key   <name>         key pressed and released in that frame (escape, space, return,
//   <when> keydown <name>       left, right, up, down)
//   <when> keyup <name>
//   <when> drag  <x0> <y0> <x1> <y1> <frames>
//                               press at (x0, y0), move in a straight line over <frames> frames,
//                               release at (x1, y1) on the last one
//
// <when> is a frame number (the first frame is 1) or seconds with an "s" suffix ("1.5s"), turned into
// the frame that begins at or after that time at the run's frame time. Events of a frame are applied
// at its start, in file order.
class InputScript {
  public:
    struct Timed {
        int frame = 1;
        InputEvent event;
    };

    // Returns false with a message in error (line number and reason) on a malformed line; nothing of
    // a bad script is used.
    bool Parse(const std::string& text, double frameSeconds, std::string& error);
    bool LoadFile(const std::string& path, double frameSeconds, std::string& error);

    // Queues into engine::Input every event of this frame.
    void Feed(int frame) const;
    const std::vector<Timed>& Events() const { return m_events; }
    int LastFrame() const;

  private:
    std::vector<Timed> m_events;
};

}  // namespace engine
