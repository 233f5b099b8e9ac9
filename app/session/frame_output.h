// Frame output: what every front end draws for a frame, built in one place so that the desktop and
// the browser cannot differ (the scene, its time and loads, the overlay with the advertisement
// card's words), and the draw data the render model makes of it for a backend. The probes read
// the same.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/frame_builder.h"
#include "platform/ui/ui_draw.h"

namespace zy::app {

struct FrameOutput {
    const Scene* scene = nullptr;  // null before a scene has loaded: nothing to draw
    double time = 0.0;             // game time
    int sceneLoads = 0;            // the scene's generation: a new scene (its sprites are new objects)
    FrameOverlay overlay;
};

// The overlay of the engine's current frame, with the controls held down.
FrameOverlay frameOverlay(Engine& engine, std::vector<const SceneObject*> held = {});
// The frame's output as the front ends draw it.
FrameOutput frameOutput(Engine& engine, std::vector<const SceneObject*> held);
// The output as draw data for a target of width × height pixels (see FrameBuilder::build).
const FrameData& buildFrame(FrameBuilder& builder, const FrameOutput& out, int width, int height,
                            const FontAtlas* font);
// The advertisement card's words as the overlay draws them ("title / line"); empty without a card.
std::string adCardWords(const FrameOverlay& overlay);

}  // namespace zy::app
