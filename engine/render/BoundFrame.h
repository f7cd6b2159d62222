#pragma once

namespace engine {

// The framebuffer bound for drawing now.
unsigned BoundDrawFramebuffer();

// The texture the framebuffer bound for drawing keeps its colour in, and its size (where asked for);
// 0 where it keeps it in something else.
unsigned BoundColourTexture(int* width = nullptr, int* height = nullptr);

}  // namespace engine
