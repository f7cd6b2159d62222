/*
 * Searches the GL renderer string for the names of Mesa's software rasterizers.
 */
#include "engine/gl/SoftwareRenderer.h"

#include <epoxy/gl.h>

#include <string>

namespace engine {

bool SoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Null means the query failed, for which the answer is no.
    if (!name)
        return false;
    const std::string renderer(name);
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("swrast") != std::string::npos;
}

}  // namespace engine
