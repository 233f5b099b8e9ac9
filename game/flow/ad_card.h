// The words the advertisement stand-in's card shows while a video plays before the restart, in
// the player's language (the scene's text table; none without one).
#pragma once

#include "game/flow/language.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_draw.h"

namespace zy::game {

inline AdCardText adCardText(Engine& engine) {
    if (!engine.hasScene()) return {};
    auto word = [&](const char* key) {
        const std::string* t = metinVarsa(engine.scene(), engine.prefs(), key);
        return t ? *t : std::string();
    };
    return {word("reklam"), word("reklam.satır")};
}

}  // namespace zy::game
