#pragma once

namespace KR {

// Registers the component kinds of the motion helpers, so scene and template files can name them.
void RegisterMotionKinds();

}  // namespace KR
