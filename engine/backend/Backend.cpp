/*
 * Builds the default data path from the first usable base: XDG_DATA_HOME, then HOME, then the
 * temporary directory.
 */
#include "engine/backend/Backend.h"

#include <cstdlib>

namespace engine {

std::filesystem::path DefaultUserDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // An empty variable counts as unset.
    if (xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / "Korvell" / "Potwise3D";
}

}  // namespace engine
