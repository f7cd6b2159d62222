/*
 * Turns queued pointer and key events into state that holds still for a frame. QueueEvent only
 * collects; BeginFrame clears the one-frame down and up flags, then applies the events in order of
 * arrival. Input belongs to the run, while the screen size belongs to the process.
 */
#include "engine/input/Input.h"

#include <array>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Other has to stay the last KeyCode: a key numbered above it would index past the arrays.
constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Other) + 1;

struct InputState {
    std::vector<InputEvent> queued;
    // down and up last one frame, held lasts from press to release. A press and release in the
    // same frame leave down and up both true and held false.
    bool down = false;
    bool held = false;
    bool up = false;
    Vec3 position{0.0f};
    // Which pointer drives the primary pointer while it is held (-1 none).
    int owner = -1;
    std::array<bool, kKeyCount> keyHeld{};
    std::array<bool, kKeyCount> keyDown{};
    std::array<bool, kKeyCount> keyUp{};
};

// The window's (or the headless frame's) size outlives the runs.
struct ScreenState {
    int width = 720;
    int height = 1280;
};

InputState& State() {
    return Runtime::Run<InputState>(Runtime::RunSlot::Input);
}

ScreenState& ScreenSize() {
    return Runtime::Process<ScreenState>(Runtime::ProcessSlot::Screen);
}

size_t KeyIndex(KeyCode key) {
    return static_cast<size_t>(key);
}

void Apply(InputState& s, const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            // One primary pointer: further touches are ignored while one is held.
            if (s.owner != -1)
                return;
            s.owner = e.pointer;
            s.down = true;
            s.held = true;
            s.position = Vec3(e.x, e.y, 0.0f);
            break;
        case InputEvent::Type::PointerUp:
            // Only the pointer that started the press can end it.
            if (s.owner != e.pointer)
                return;
            s.owner = -1;
            s.up = true;
            s.held = false;
            s.position = Vec3(e.x, e.y, 0.0f);
            break;
        case InputEvent::Type::PointerMove:
            // With nothing held, only pointer 0 moves the position, as a hovering mouse does;
            // during a press only the owner does.
            if (s.owner == -1 ? e.pointer != 0 : s.owner != e.pointer)
                return;
            s.position = Vec3(e.x, e.y, 0.0f);
            break;
        case InputEvent::Type::KeyDown:
            // A repeated KeyDown for a held key sets no new down flag.
            if (!s.keyHeld[KeyIndex(e.key)])
                s.keyDown[KeyIndex(e.key)] = true;
            s.keyHeld[KeyIndex(e.key)] = true;
            break;
        case InputEvent::Type::KeyUp:
            // A release without a known press, such as one that follows Reset, sets no up flag.
            if (s.keyHeld[KeyIndex(e.key)])
                s.keyUp[KeyIndex(e.key)] = true;
            s.keyHeld[KeyIndex(e.key)] = false;
            break;
    }
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().up;
}
Vec3 Input::MousePosition() {
    return State().position;
}
bool Input::GetKeyDown(KeyCode key) {
    return State().keyDown[KeyIndex(key)];
}
bool Input::GetKey(KeyCode key) {
    return State().keyHeld[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return State().keyUp[KeyIndex(key)];
}

void Input::QueueEvent(const InputEvent& event) {
    State().queued.push_back(event);
}

void Input::BeginFrame() {
    InputState& s = State();
    s.down = false;
    s.up = false;
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    std::vector<InputEvent> events;
    // Swapped out before the loop, which leaves the queue empty for the next frame's events.
    events.swap(s.queued);
    for (const InputEvent& e : events)
        Apply(s, e);
}

// Also drops events still queued and any press in progress.
void Input::Reset() {
    State() = InputState{};
}

int Screen::Width() {
    return ScreenSize().width;
}
int Screen::Height() {
    return ScreenSize().height;
}
void Screen::SetSize(int width, int height) {
    ScreenSize().width = width;
    ScreenSize().height = height;
}

}  // namespace engine
