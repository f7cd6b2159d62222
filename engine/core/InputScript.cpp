/*
 * Turns a text script into a list of input events sorted by frame and plays it back one frame at a
 * time. Parse reads each line as a time, a verb and its arguments, expands "key" and "drag" into
 * several plain events, and replaces the stored list only when the whole text is good. Feed then
 * finds a frame's events by binary search, which relies on that sorting. Times in seconds become
 * frame numbers during parsing, so a script must be parsed again if the frame time changes.
 */
#include "engine/core/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

namespace engine {
namespace {

// Reads a frame number or a time in seconds. The used count must cover the whole token, so
// trailing characters as in "12x" are refused.
bool ParseWhen(const std::string& token, double frameSeconds, int& frame) {
    try {
        size_t used = 0;
        if (!token.empty() && token.back() == 's') {
            double seconds = std::stod(token.substr(0, token.size() - 1), &used);
            if (used != token.size() - 1 || seconds < 0 || !std::isfinite(seconds))
                return false;
            // Frame 1 begins at time 0. At 1/60 s a frame, "1.5s" gives 90 whole frames and so
            // frame 91. The small subtraction keeps a quotient that rounding left just above 90
            // from being raised to 91.
            frame = 1 + static_cast<int>(std::ceil(seconds / frameSeconds - 1e-9));
            return true;
        }
        long value = std::stol(token, &used);
        if (used != token.size() || value < 1 || value > 100000000)
            return false;
        frame = static_cast<int>(value);
        return true;
    } catch (...) {
        // stod and stol throw on text that is no number and on values out of range; both count as
        // a bad token.
        return false;
    }
}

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

bool ParseNumbers(std::istringstream& in, int count, std::vector<double>& out) {
    out.clear();
    for (int i = 0; i < count; ++i) {
        double v = 0;
        if (!(in >> v) || !std::isfinite(v))
            return false;
        out.push_back(v);
    }
    std::string rest;
    // Anything left after the expected numbers makes the line malformed.
    return !(in >> rest);
}

InputEvent Pointer(InputEvent::Type type, double x, double y) {
    InputEvent e;
    e.type = type;
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    return e;
}

}  // namespace

bool InputScript::Parse(const std::string& text, double frameSeconds, std::string& error) {
    // Collected apart from m_events, so a failure on a later line leaves the earlier script in
    // place.
    std::vector<Timed> events;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        std::string when;
        std::string verb;
        if (!(in >> when))
            continue;
        auto fail = [&](const std::string& why) {
            error = fmt::format("input script line {}: {}", number, why);
            return false;
        };
        int frame = 1;
        if (!ParseWhen(when, frameSeconds, frame))
            return fail("bad frame or time '" + when + "'");
        if (!(in >> verb))
            return fail("missing event");
        std::vector<double> n;
        if (verb == "down" || verb == "move" || verb == "up") {
            if (!ParseNumbers(in, 2, n))
                return fail("expected <x> <y>");
            auto type = verb == "down" ? InputEvent::Type::PointerDown
                        : verb == "up" ? InputEvent::Type::PointerUp
                                       : InputEvent::Type::PointerMove;
            events.push_back({frame, Pointer(type, n[0], n[1])});
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            std::string name;
            KeyCode key = KeyCode::Other;
            std::string rest;
            if (!(in >> name) || !ParseKey(name, key) || (in >> rest))
                return fail("unknown key");
            InputEvent e;
            e.key = key;
            // "key" passes both this test and the next, giving a press and then a release in the
            // same frame.
            if (verb != "keyup") {
                e.type = InputEvent::Type::KeyDown;
                events.push_back({frame, e});
            }
            if (verb != "keydown") {
                e.type = InputEvent::Type::KeyUp;
                events.push_back({frame, e});
            }
        } else if (verb == "drag") {
            if (!ParseNumbers(in, 5, n))
                return fail("expected <x0> <y0> <x1> <y1> <frames>");
            // The fraction is dropped, so 0.5 becomes 0 and is refused below.
            int steps = static_cast<int>(n[4]);
            if (steps < 1 || steps > 100000)
                return fail("drag needs 1 or more frames");
            events.push_back({frame, Pointer(InputEvent::Type::PointerDown, n[0], n[1])});
            for (int i = 1; i <= steps; ++i) {
                // "10 drag 0 0 100 0 4" presses in frame 10, moves to x = 25, 50 and 75 in frames
                // 11 to 13, and releases at 100 in frame 14. With one step there is no move, just
                // a release in the next frame.
                double t = static_cast<double>(i) / steps;
                auto type = i == steps ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove;
                events.push_back(
                    {frame + i, Pointer(type, n[0] + (n[2] - n[0]) * t, n[1] + (n[3] - n[1]) * t)});
            }
        } else {
            return fail("unknown event '" + verb + "'");
        }
    }
    // Lines may come in any order of time, and a drag reaches into later frames, so sorting is
    // needed. It must be stable to keep the file order within a frame, such as a press before its
    // release.
    std::stable_sort(events.begin(), events.end(),
                     [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
    m_events = std::move(events);
    return true;
}

bool InputScript::LoadFile(const std::string& path, double frameSeconds, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read input script " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), frameSeconds, error);
}

// Keeps no position: feeding a frame twice queues its events twice, and the events of a frame that
// is passed over are not made up later.
void InputScript::Feed(int frame) const {
    auto first = std::lower_bound(m_events.begin(), m_events.end(), frame,
                                  [](const Timed& t, int f) { return t.frame < f; });
    for (auto it = first; it != m_events.end() && it->frame == frame; ++it)
        Input::QueueEvent(it->event);
}

int InputScript::LastFrame() const {
    // The list is sorted, so the last entry has the highest frame. 0 means no events, as parsed
    // frames start at 1.
    return m_events.empty() ? 0 : m_events.back().frame;
}

}  // namespace engine
