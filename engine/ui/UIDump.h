#pragma once

#include <functional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

namespace engine {
class Component;
}

namespace engine::ui {

// The "ui" section of the state dump: {"buttons": [{"name", "rect": [x, y, w, h] in pixels from the
// bottom-left, "interactable", "page"}]} for the buttons of every active canvas, in hierarchy order.
// "page" is the name of the nearest object at or above the button holding a component of a kind
// marked as a page ("" when none). Layers above the engine mark their page kinds and add their own
// keys (open pages, the page stack) through extensions.
class UIDump {
  public:
    using Extension = std::function<void(nlohmann::ordered_json& ui)>;

    // Components of T (and of kinds derived from it) mark their object as a page.
    template <class T>
    static void MarkPageKind() {
        MarkPage([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    static void MarkPage(std::function<bool(const Component&)> isPage);
    // Adds keys to the section after the buttons; a later extension under the same name replaces it.
    static void AddExtension(const std::string& name, Extension extension);

    static nlohmann::ordered_json Build();
    // Registers the section with StateDump as "ui".
    static void Install();
};

}  // namespace engine::ui
