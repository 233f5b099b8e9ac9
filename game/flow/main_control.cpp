// A screen's main control pressed from the keyboard or a gamepad.
#include "game/flow/main_control.h"

#include "game/common/controls.h"
#include "platform/engine/services.h"
#include "platform/foundation/input.h"
#include "platform/ui/ui.h"

namespace zy::game {

void AnaDüğme::onFrame() {
    if (!mainControlPressed(input())) return;
    SceneObject& self = object();
    const Button* b = self.get<Button>();
    if (!b || !b->shown() || !b->interactable) return;
    const UiScreen& s = services().ui.screen();
    const ScreenRect r = b->screenRect(s);
    if (services().ui.controls().controlAt(s.w, s.h, r.x + r.w / 2, r.y + r.h / 2) != &self) return;  // covered
    services().ui.controls().click(self);
}

}  // namespace zy::game
