#pragma once

namespace Potwise {

// The generated UI pictures that stretch as nine-slice sprites (panels, pill buttons, the progress
// bar) are registered under their own paths with their borders, so screen files that name them get
// rounded corners that do not stretch. Pictures that are missing are left out.
void RegisterScreenSprites();

}  // namespace Potwise
