// The words the advertisement stand-in's card shows while a video plays before the restart, in
// the player's language (the scene's text table; none without one).
#pragma once

#include "game/flow/language.h"
#include "platform/foundation/prefs.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_draw.h"

namespace zy::game {

// `scene` is the one shown (none: no words).
inline AdCardText adCardText(Scene* scene, const Prefs& prefs) {
    if (!scene) return {};
    auto word = [&](const char* key) {
        const std::string* t = metinVarsa(*scene, prefs, key);
        return t ? *t : std::string();
    };
    return {word("reklam"), word("reklam.satır")};
}

}  // namespace zy::game
