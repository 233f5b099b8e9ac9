// Frame output: the one path from the engine's frame to what a front end draws.
#include "app/session/frame_output.h"

#include "game/flow/ad_card.h"

namespace zy::app {

// Copies what a frame shows out of the engine's services, so that the drawing side never asks the
// engine itself. frameOutput takes the scene, time and load count and calls frameOverlay for the
// rest; buildFrame passes that result on to the builder. The scene is a pointer, not a copy, so an
// output must be drawn before that scene goes away.
FrameOverlay frameOverlay(Engine& engine, std::vector<const SceneObject*> held) {
    FrameOverlay o;
    o.held = std::move(held);
    o.adShowing = engine.services().ads.showing();
    o.adProgress = engine.services().ads.showProgress();
    o.adText = game::adCardText(engine.hasScene() ? &engine.scene() : nullptr, engine.services().prefs);
    o.safe = engine.services().ui.screen().safe;
    return o;
}

FrameOutput frameOutput(Engine& engine, std::vector<const SceneObject*> held) {
    FrameOutput out;
    if (engine.hasScene()) out.scene = &engine.scene();
    out.time = engine.services().time.time();
    out.sceneLoads = engine.sceneLoads();
    out.overlay = frameOverlay(engine, std::move(held));
    return out;
}

const FrameData& buildFrame(FrameBuilder& builder, const FrameOutput& out, int width, int height,
                            const FontAtlas* font) {
    return builder.build(out.scene, out.time, out.sceneLoads, out.overlay, width, height, font);
}

std::string adCardWords(const FrameOverlay& overlay) {
    // The flag decides, not the text: adText is filled in whether or not a card is showing.
    if (!overlay.adShowing) return "";
    return overlay.adText.title + " / " + overlay.adText.line;
}

}  // namespace zy::app
