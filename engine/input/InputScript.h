#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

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
//   <when> tap   <name>         press and release, in that frame, at the centre of the front-most
//                               active, interactable UI object of that name
//
// <when> is a frame number (the first frame is 1) or seconds with an "s" suffix ("1.5s"), turned into
// the frame that begins at or after that time at the run's frame time. Events of a frame are applied
// at its start, in file order. Numbers outside the limits below refuse the line.
class InputScript {
  public:
    static constexpr int kMaxFrame = 100000000;
    static constexpr int kMaxDragFrames = 100000;
    // Positions may lie off the screen (a drag that leaves it), but not absurdly far.
    static constexpr double kMaxCoordinate = 100000.0;

    // The centre of the tap target named name in pixels, or none when there is no such object.
    using TapResolver = std::function<std::optional<Vec2>(const std::string& name)>;

    // Returns false with a message in error (line number and reason) on a malformed line; nothing of
    // a bad script is used.
    bool Parse(const std::string& text, double frameSeconds, std::string& error);
    bool LoadFile(const std::string& path, double frameSeconds, std::string& error);

    void SetTapResolver(TapResolver resolver) { m_resolveTap = std::move(resolver); }

    // Queues into engine::Input every event of this frame. Returns false, with the script line and
    // the reason in error, when a tap names no object that can be tapped now.
    bool Feed(int frame, std::string& error) const;
    // The same, with a failure only logged (tests that drive frames by hand).
    void Feed(int frame) const;

    bool Empty() const { return m_lines.empty(); }
    // The last frame on which the script has an event (0 for an empty script).
    int LastFrame() const;

  private:
    enum class Verb { Pointer, Key, Drag, Tap };

    // One line of the script. A drag stays one line and is expanded frame by frame as it is fed, so
    // a long drag costs no more memory than a short one.
    struct Line {
        int number = 0;  // in the file, for messages
        int frame = 1;   // first frame
        int lastFrame = 1;
        Verb verb = Verb::Pointer;
        InputEvent event;    // Pointer; Key (its key)
        bool press = false;  // Key: pressed and/or released in that frame
        bool release = false;
        double from[2] = {0.0, 0.0};  // Drag
        double to[2] = {0.0, 0.0};
        std::string name;  // Tap
    };

    bool FeedLine(const Line& line, int frame, std::string& error) const;
    // The event part of one line after its time, one per kind of event; each gives the reason of a
    // refusal, or an empty text.
    static std::string ParseEvent(const std::string& verb, std::istringstream& in, Line& line);
    static std::string ParsePointer(const std::string& verb, std::istringstream& in, Line& line);
    static std::string ParseKeyEvent(const std::string& verb, std::istringstream& in, Line& line);
    static std::string ParseDrag(std::istringstream& in, Line& line);
    static std::string ParseTap(std::istringstream& in, Line& line);

    std::vector<Line> m_lines;  // by first frame, then file order
    int m_longestSpan = 0;      // frames from the first to the last frame of the longest line
    TapResolver m_resolveTap;
};

}  // namespace engine
