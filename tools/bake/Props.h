#pragma once

#include <filesystem>

#include "tools/bake/Template.h"

namespace bake {

// The stage props the play scene places around the pot: the kiln it is fired in (a brick beehive
// kiln open towards the camera, on a stone floor, with glowing embers) and the spray gun it is
// painted with (aiming along +Z at its root's position, from 1.6 units in front of it).
Template KilnTemplate();
Template SprayGunTemplate();

// Writes Kiln.gltf and SprayGun.gltf (with their textures) into the folder; false after logging
// when a file cannot be written.
bool WriteProps(const std::filesystem::path& folder);

}  // namespace bake
