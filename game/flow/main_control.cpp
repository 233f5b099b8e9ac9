// A screen's main control pressed from the keyboard or a gamepad.
#include "game/flow/main_control.h"

#include "game/common/controls.h"
#include "platform/engine/engine.h"
#include "platform/foundation/input.h"
#include "platform/ui/ui.h"

namespace zy::game {

void AnaDüğme::onFrame() {
    if (!mainControlPressed(input())) return;
    SceneObject& self = object();
    const Button* b = self.get<Button>();
    if (!b || !b->shown() || !b->interactable) return;
    const UiScreen& s = engine().screen();
    const ScreenRect r = b->screenRect(s);
    if (engine().controls().controlAt(s.w, s.h, r.x + r.w / 2, r.y + r.h / 2) != &self) return;  // covered
    engine().controls().click(self);
}

}  // namespace zy::game
