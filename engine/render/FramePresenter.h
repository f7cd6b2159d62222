#pragma once

namespace engine {

class Backend;

// Sets the graphics device up on the context the backend made, at the screen's size, and hands it
// the backend's way of showing finished frames: a window's swap, or the frame's pixels copied into
// a window whose frames are drawn offscreen. False when the device could not be set up.
bool SetUpGraphicsDevice(Backend& backend);

}  // namespace engine
