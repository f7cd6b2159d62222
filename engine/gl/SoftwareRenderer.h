#pragma once

namespace engine {

// The current GL context's renderer is a software rasterizer (Mesa's llvmpipe, softpipe or swrast).
bool SoftwareRenderer();

}  // namespace engine
