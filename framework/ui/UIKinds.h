#pragma once

namespace KR {

// Registers the component kinds of the page framework, so the UI template can name them.
void RegisterUIKinds();

}  // namespace KR
