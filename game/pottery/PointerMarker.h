#pragma once

namespace engine {
class Transform;
}

namespace Potwise {

// The level's pointer marker, which a dragged shard follows; none while no level runs.
engine::Transform* LevelPointerMarker();

}  // namespace Potwise
