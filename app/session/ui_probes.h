// Probes of what a player sees of a control: `label:<object>` (the text drawn on it: its own text,
// or its first text child's, as shown this frame) and `rect:<object>` (its rectangle on the
// engine's screen, "x y w h" in pixels, y down; empty when it is not shown).
#pragma once

#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

namespace zy::app {

// The answer to a `label:` or `rect:` probe; nullopt when `expr` is neither. Throws InputError
// when the object named does not exist.
std::optional<std::string> uiProbe(Engine& engine, const std::string& expr);
// The shown rectangle of the object's control (its picture or its Button; a text alone when it
// has nothing else) on `screen`; nullopt when it is not shown.
std::optional<ScreenRect> shownRect(const SceneObject& object, const UiScreen& screen);

}  // namespace zy::app
