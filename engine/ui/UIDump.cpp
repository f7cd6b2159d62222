/*
 * Builds a JSON description of the buttons on enabled canvases and lets registered extensions add
 * to it. Page tests and extensions live in two process-wide registries that the Mark and Add calls
 * fill and Build reads, so they must be registered before the dump in which they should count.
 * Install hands Build to StateDump.
 */
#include "engine/ui/UIDump.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// A function-local static is created on first use, so code may register during static
// initialisation in any order.
std::vector<std::function<bool(const Component&)>>& PageTests() {
    static std::vector<std::function<bool(const Component&)>> tests;
    return tests;
}

// Keyed by name, so extensions run in alphabetical order, not in order of registration.
std::map<std::string, UIDump::Extension>& Extensions() {
    static std::map<std::string, UIDump::Extension> extensions;
    return extensions;
}

bool IsPage(const GameObject& object) {
    for (const auto& c : object.Components()) {
        // A component already destroyed may still be in the list and must not make its object a
        // page.
        if (c->IsDestroyed())
            continue;
        for (const auto& test : PageTests()) {
            if (test(*c))
                return true;
        }
    }
    return false;
}

// The walk starts at the object itself, so a button that carries a page component is its own page.
std::string PageOf(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->Parent()) {
        if (IsPage(*o))
            return o->Name();
    }
    return "";
}

// The button's rectangle on the screen: its corners through the camera that sees its canvas (an
// overlay canvas is laid out in pixels already).
nlohmann::ordered_json ScreenRect(const Button& button, const Canvas& canvas) {
    auto* rect = button.GetGameObject()->GetComponent<RectTransform>();
    if (!rect)
        return {0, 0, 0, 0};
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const Camera* camera = canvas.ViewCamera();
    // Inverted extremes, so the first corner sets both bounds. Taking the min and max of all four
    // gives the enclosing upright rectangle even when the button is rotated.
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vec3& corner : corners) {
        Vec3 p = camera ? camera->WorldToScreenPoint(corner) : corner;
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

void UIDump::MarkPage(std::function<bool(const Component&)> isPage) {
    PageTests().push_back(std::move(isPage));
}

void UIDump::AddExtension(const std::string& name, Extension extension) {
    Extensions()[name] = std::move(extension);
}

nlohmann::ordered_json UIDump::Build() {
    // Must come before any corner is read, or the rectangles could be those of an older layout.
    Canvas::UpdateAllForDrawing();  // rectangles as the next frame draws them
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (Button* button : GameObject::FindObjectsOfType<Button>()) {
        Canvas* canvas = Canvas::FindFor(button);
        if (!button->Enabled() || !canvas || !canvas->Enabled())
            continue;
        nlohmann::ordered_json entry;
        entry["name"] = button->GetGameObject()->Name();
        entry["rect"] = ScreenRect(*button, *canvas);
        entry["interactable"] = button->IsInteractable();
        entry["page"] = PageOf(button->GetGameObject());
        buttons.push_back(std::move(entry));
    }
    nlohmann::ordered_json ui;
    ui["buttons"] = std::move(buttons);
    // Extensions get the whole section with "buttons" already in it, so they can read or replace
    // that key too.
    for (auto& [name, extension] : Extensions())
        extension(ui);
    return ui;
}

void UIDump::Install() {
    StateDump::AddSection("ui", &UIDump::Build);
}

}  // namespace engine::ui
