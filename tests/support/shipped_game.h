// The shipped scene in a real engine, driven frame by frame as a player would: the fixture of the
// tests of the game's screens and comforts.
#pragma once

#include <string>

#include "game/register_scripts.h"
#include "platform/engine/engine.h"
#include "platform/foundation/input.h"
#include "platform/ui/ui.h"

namespace zy::test {

inline EngineDesc shippedDesc(const std::string& prefs = {}, bool canQuit = false) {
    EngineDesc d;
    d.buildScenes = {std::string(ZY_SCENE_DIR) + "/main.scene.json"};
    d.prefsPath = prefs;
    d.keepLog = true;
    d.canQuit = canQuit;
    return d;
}

struct ShippedGame {
    static constexpr float kDt = 1.0f / 60.0f;
    explicit ShippedGame(EngineDesc d = shippedDesc(), bool keyboard = false)
        : engine(game::scriptRegistry(), std::move(d)) {
        engine.services().input.setHasKeyboard(keyboard);
        engine.loadBuildScene(0);
    }
    Engine engine;
    SceneObject& obj(const std::string& n) { return *engine.scene().find(n); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kDt);
    }
    // A tap on the control (as a timeline's click), then a frame.
    void click(const std::string& n) {
        engine.services().ui.controls().click(obj(n));
        frames(1);
    }
    // The key down for a frame, then up for one.
    void tap(Key k) {
        engine.services().input.setKey(k, true);
        frames(1);
        engine.services().input.setKey(k, false);
        frames(1);
    }
    bool shown(const std::string& n) {
        const Button* b = obj(n).get<Button>();
        return b && b->shown();
    }
};

}  // namespace zy::test
