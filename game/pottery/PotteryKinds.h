#pragma once

namespace Potwise {

// The pot's component kinds, as level templates name them.
void RegisterPotteryKinds();

}  // namespace Potwise
