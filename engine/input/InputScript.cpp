/*
 * Turns timed text into queued input events. Parse reads the text into a local list, sorts it by
 * first frame and notes the longest span of frames a line covers; the members are replaced once
 * every line has passed. Feed then takes a frame number, picks the lines that cover it and hands
 * each to FeedLine, which queues the events into Input. Feeding changes no member, so nothing
 * records which frames are done: a drag comes out whole only when each frame of its span is fed.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A whole token as a finite double, nothing left over.
bool ParseDouble(const std::string& token, double& value) {
    try {
        size_t used = 0;
        // stod stops at the first character it can't use, so "12px" gives used 2 against a size of
        // 4 and is refused. It accepts "inf" and "nan", hence the finite check, and throws on text
        // without a number or out of range.
        value = std::stod(token, &used);
        return used == token.size() && std::isfinite(value);
    } catch (...) {
        return false;
    }
}

// Frame 1 begins at time 0, so seconds map to 1 plus the frame times that must pass, rounded up:
// at 0.02 s a frame, "1.5s" gives 75 + 1 = 76 and "0.03s" gives 2 + 1 = 3. The 1e-9 keeps a
// quotient that rounding error left a hair above a whole number from landing one frame late.
bool ParseWhen(const std::string& token, double frameSeconds, int& frame) {
    if (!token.empty() && token.back() == 's') {
        double seconds = 0.0;
        if (!ParseDouble(token.substr(0, token.size() - 1), seconds) || seconds < 0)
            return false;
        // Decided in double before anything becomes an int: 1e300 s is simply too late.
        const double first = 1.0 + std::ceil(seconds / frameSeconds - 1e-9);
        // The negated test also refuses NaN, which 0 seconds over a frame time of 0 would give;
        // casting that to int would be undefined.
        if (!(first <= InputScript::kMaxFrame))
            return false;
        frame = static_cast<int>(first);
        return true;
    }
    if (token.empty() ||
        !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Nine digits fit even a 32-bit long, so stol can't throw. Leading zeros count towards the
    // nine.
    if (token.size() > 9)
        return false;
    const long value = std::stol(token);
    if (value < 1 || value > InputScript::kMaxFrame)
        return false;
    frame = static_cast<int>(value);
    return true;
}

// Names match exactly, case included. Other has no name here, so a script can't send it.
bool ParseKey(const std::string& name, KeyCode& key) {
    static const std::map<std::string, KeyCode> keys = {
        {"escape", KeyCode::Escape}, {"space", KeyCode::Space}, {"return", KeyCode::Return},
        {"left", KeyCode::Left},     {"right", KeyCode::Right}, {"up", KeyCode::Up},
        {"down", KeyCode::Down}};
    auto it = keys.find(name);
    if (it == keys.end())
        return false;
    key = it->second;
    return true;
}

// Exactly count numbers and nothing after them.
bool ParseNumbers(std::istringstream& in, int count, std::vector<double>& out) {
    // On failure out may hold the numbers read so far, so callers use it only after true.
    out.clear();
    std::string token;
    for (int i = 0; i < count; ++i) {
        double v = 0;
        if (!(in >> token) || !ParseDouble(token, v))
            return false;
        out.push_back(v);
    }
    std::string rest;
    return !(in >> rest);
}

bool IsCoordinate(double v) {
    return std::abs(v) <= InputScript::kMaxCoordinate;
}

// Positions narrow to float only here, so a drag is interpolated in double. The pointer stays 0,
// the primary one.
InputEvent Pointer(InputEvent::Type type, double x, double y) {
    InputEvent e;
    e.type = type;
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    return e;
}

// Left in place, the mark would stick to the first token and the first line's time would be
// refused.
std::string StripByteOrderMark(const std::string& text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        return text.substr(3);
    return text;
}

std::string CoordinateLimit() {
    return fmt::format("a position lies beyond {:g} pixels", InputScript::kMaxCoordinate);
}

}  // namespace

// Any verb but "down" and "up" becomes a move, so ParseEvent must pass on only the three pointer
// verbs.
std::string InputScript::ParsePointer(const std::string& verb, std::istringstream& in, Line& line) {
    std::vector<double> n;
    if (!ParseNumbers(in, 2, n))
        return "expected <x> <y>";
    if (!IsCoordinate(n[0]) || !IsCoordinate(n[1]))
        return CoordinateLimit();
    auto type = verb == "down" ? InputEvent::Type::PointerDown
                : verb == "up" ? InputEvent::Type::PointerUp
                               : InputEvent::Type::PointerMove;
    line.verb = Verb::Pointer;
    line.event = Pointer(type, n[0], n[1]);
    return {};
}

std::string InputScript::ParseKeyEvent(const std::string& verb, std::istringstream& in, Line& line) {
    std::string name;
    std::string rest;
    line.verb = Verb::Key;
    if (!(in >> name) || !ParseKey(name, line.event.key) || (in >> rest))
        return "unknown key";
    // Both tests are negative so that plain "key" sets both flags, while "keydown" and "keyup" set
    // one each.
    line.press = verb != "keyup";
    line.release = verb != "keydown";
    return {};
}

std::string InputScript::ParseDrag(std::istringstream& in, Line& line) {
    std::vector<double> n;
    if (!ParseNumbers(in, 5, n))
        return "expected <x0> <y0> <x1> <y1> <frames>";
    for (int i = 0; i < 4; ++i) {
        if (!IsCoordinate(n[static_cast<size_t>(i)]))
            return CoordinateLimit();
    }
    // The count was read as a double, so 2.5 has to be refused here, before the cast would cut it
    // to 2.
    if (n[4] != std::floor(n[4]) || n[4] < 1 || n[4] > kMaxDragFrames)
        return fmt::format("drag needs 1 or more frames, a whole number up to {}", kMaxDragFrames);
    const int steps = static_cast<int>(n[4]);
    if (line.frame > kMaxFrame - steps)
        return fmt::format("the drag ends after frame {}", kMaxFrame);
    line.verb = Verb::Drag;
    line.from[0] = n[0];
    line.from[1] = n[1];
    line.to[0] = n[2];
    line.to[1] = n[3];
    // The press takes a frame of its own: a drag at frame 10 over 5 frames presses on 10, moves on
    // 11 to 14 and releases on 15.
    line.lastFrame = line.frame + steps;
    return {};
}

// A second word is refused, so a name with spaces can't be tapped. Whether the object exists is
// asked only when the line is fed.
std::string InputScript::ParseTap(std::istringstream& in, Line& line) {
    std::string rest;
    if (!(in >> line.name) || (in >> rest))
        return "expected the name of a UI object";
    line.verb = Verb::Tap;
    return {};
}

std::string InputScript::ParseEvent(const std::string& verb, std::istringstream& in, Line& line) {
    if (verb == "down" || verb == "move" || verb == "up")
        return ParsePointer(verb, in, line);
    if (verb == "key" || verb == "keydown" || verb == "keyup")
        return ParseKeyEvent(verb, in, line);
    if (verb == "drag")
        return ParseDrag(in, line);
    if (verb == "tap")
        return ParseTap(in, line);
    return "unknown event '" + verb + "'";
}

// Each line: its time, then its event; every line is checked before the run starts.
bool InputScript::Parse(const std::string& text, double frameSeconds, std::string& error) {
    std::vector<Line> lines;
    std::istringstream input(StripByteOrderMark(text));
    std::string raw;
    int number = 0;
    while (std::getline(input, raw)) {
        ++number;
        if (auto hash = raw.find('#'); hash != std::string::npos)
            raw.erase(hash);
        std::istringstream in(raw);
        std::string when;
        std::string verb;
        // Blank and comment lines are skipped after being counted, so messages give the line's
        // true place in the file.
        if (!(in >> when))
            continue;
        // Leaving through fail happens before any member is touched, so a script loaded earlier
        // stays in force.
        auto fail = [&](const std::string& why) {
            error = fmt::format("input script line {}: {}", number, why);
            return false;
        };
        Line line;
        line.number = number;
        if (!ParseWhen(when, frameSeconds, line.frame)) {
            return fail(
                fmt::format("bad frame or time '{}' (frames 1 to {}, or seconds that reach no further)", when,
                            kMaxFrame));
        }
        // Must precede ParseEvent: a line covers one frame unless ParseDrag moves its end later.
        line.lastFrame = line.frame;
        if (!(in >> verb))
            return fail("missing event");
        if (const std::string why = ParseEvent(verb, in, line); !why.empty())
            return fail(why);
        lines.push_back(std::move(line));
    }
    // Feed's binary search relies on this order by first frame.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.frame < b.frame; });
    m_longestSpan = 0;
    for (const Line& line : lines)
        m_longestSpan = std::max(m_longestSpan, line.lastFrame - line.frame);
    m_lines = std::move(lines);
    return true;
}

bool InputScript::LoadFile(const std::string& path, double frameSeconds, std::string& error) {
    // Binary mode may leave a '\r' at a line's end; the >> reads treat it as white space.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read input script " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), frameSeconds, error);
}

// Expects a frame from line.frame to line.lastFrame, which Feed ensures.
bool InputScript::FeedLine(const Line& line, int frame, std::string& error) const {
    switch (line.verb) {
        case Verb::Pointer:
            Input::QueueEvent(line.event);
            return true;
        case Verb::Key: {
            InputEvent e = line.event;
            if (line.press) {
                e.type = InputEvent::Type::KeyDown;
                Input::QueueEvent(e);
            }
            if (line.release) {
                e.type = InputEvent::Type::KeyUp;
                Input::QueueEvent(e);
            }
            return true;
        }
        case Verb::Drag: {
            const int steps = line.lastFrame - line.frame;
            const int i = frame - line.frame;
            if (i == 0) {
                Input::QueueEvent(Pointer(InputEvent::Type::PointerDown, line.from[0], line.from[1]));
                return true;
            }
            // ParseDrag guarantees at least one step, so this never divides by zero. From (0, 0)
            // to (100, 50) in 4 steps, i = 1 gives t = 0.25 and a move to (25, 12.5); i = 4 gives
            // t = 1 and the release at the end point.
            const double t = static_cast<double>(i) / steps;
            auto type = i == steps ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove;
            Input::QueueEvent(Pointer(type, line.from[0] + (line.to[0] - line.from[0]) * t,
                                      line.from[1] + (line.to[1] - line.from[1]) * t));
            return true;
        }
        case Verb::Tap: {
            // The name is resolved at the moment of feeding, so the position is the current one.
            // With no resolver set, a tap fails like one on an unknown name.
            std::optional<Vec2> centre = m_resolveTap ? m_resolveTap(line.name) : std::nullopt;
            if (!centre) {
                error =
                    fmt::format("input script line {}: no active, interactable UI object named '{}' to tap",
                                line.number, line.name);
                return false;
            }
            Input::QueueEvent(Pointer(InputEvent::Type::PointerDown, centre->x, centre->y));
            Input::QueueEvent(Pointer(InputEvent::Type::PointerUp, centre->x, centre->y));
            return true;
        }
    }
    return true;
}

bool InputScript::Feed(int frame, std::string& error) const {
    // Lines that may be under way: those that began at most the longest span ago.
    const int earliest = frame - m_longestSpan;
    auto first = std::lower_bound(m_lines.begin(), m_lines.end(), earliest,
                                  [](const Line& l, int f) { return l.frame < f; });
    std::vector<const Line*> due;
    for (auto it = first; it != m_lines.end() && it->frame <= frame; ++it) {
        // A line in the window may be over already: with a longest span of 50, a tap on frame 100
        // is still looked at for frame 120 and dropped here.
        if (it->lastFrame >= frame)
            due.push_back(&*it);
    }
    // File order within the frame.
    std::sort(due.begin(), due.end(), [](const Line* a, const Line* b) { return a->number < b->number; });
    // A failing line ends the frame: events of the lines before it stay queued and those after it
    // are not fed.
    for (const Line* line : due) {
        if (!FeedLine(*line, frame, error))
            return false;
    }
    return true;
}

void InputScript::Feed(int frame) const {
    std::string error;
    if (!Feed(frame, error))
        Log::System(LogLevel::Error, error);
}

// The last element won't do, since the order is by first frame and an early drag can outlast later
// lines.
int InputScript::LastFrame() const {
    int last = 0;
    for (const Line& line : m_lines)
        last = std::max(last, line.lastFrame);
    return last;
}

}  // namespace engine
