// Render backend: what draws a frame's data. It is handed the data and nothing else: the scene
// stays with the render model, so a backend can be replaced, and tested without a GPU by one
// that records what it was handed.
#pragma once

#include "platform/render/frame_data.h"

namespace zy {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the frame into the target of frame.width × frame.height pixels.
    virtual void render(const FrameData& frame) = 0;
};

}  // namespace zy
