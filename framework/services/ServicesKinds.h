#pragma once

namespace KR {

// Registers the component kinds of the app services, so scene and template files can name them.
void RegisterServicesKinds();

}  // namespace KR
