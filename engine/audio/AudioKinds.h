#pragma once

namespace engine {

// AudioSource with its field list. (The listener is the one output of the run, not a component.)
void RegisterAudioKinds();

}  // namespace engine
