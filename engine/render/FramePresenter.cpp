/*
 * Connects a backend to the graphics device: initialises the device first, then installs the
 * presenter that suits the backend, or none when it has neither a window nor frame copies.
 */
#include "engine/render/FramePresenter.h"

#include <cstdint>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

bool SetUpGraphicsDevice(Backend& backend) {
    const bool drawsInWindow = backend.HasWindow() && !backend.CopiesFrames();
    if (!GraphicsDevice::InitForContext(Screen::Width(), Screen::Height(), drawsInWindow))
        return false;
    if (backend.CopiesFrames()) {
        // The lambda owns its pixel buffer and reuses it between frames; the backend is held by
        // reference and must outlive the presenter.
        GraphicsDevice::SetPresenter([&backend, frame = std::vector<uint8_t>()]() mutable {
            GraphicsDevice::ReadFinishedFrame(frame);
            backend.ShowFrame(frame, GraphicsDevice::Width(), GraphicsDevice::Height());
        });
    } else if (backend.HasWindow()) {
        GraphicsDevice::SetPresenter([&backend] { backend.Present(); });
    }
    return true;
}

}  // namespace engine
