#pragma once

namespace KR {

// Registers every component kind of the studio framework (each folder's own list). Safe to call
// more than once.
void RegisterFrameworkKinds();

}  // namespace KR
