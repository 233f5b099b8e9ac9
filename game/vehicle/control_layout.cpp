// The run's controls for either hand and for steering by halves.
#include "game/vehicle/control_layout.h"

#include <algorithm>

#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

namespace {

// A place mirrored about the safe area's vertical middle: the same distances from the other edge.
void mirrored(UiRect& r) {
    r.anchor.x = 1.0f - r.anchor.x;
    r.pivot.x = 1.0f - r.pivot.x;
    r.offset.x = -r.offset.x;
}

}  // namespace

void KontrolDüzeni::apply() {
    const bool left = prefs().getInt(keys::SolEl) == 1;
    if (left != yansıtıldı) {
        yansıtıldı = left;
        for (auto& o : Yansıyanlar) mirror(*o);  // its own inverse: a second time puts it back
    }
    const bool halves = prefs().getInt(keys::YarımEkran) == 1;
    Yarılar->setEnabled(halves && need<Button>(*Sol, "Button").shown());
}

void KontrolDüzeni::mirror(SceneObject& o) {
    if (std::any_of(Sabitler.begin(), Sabitler.end(), [&o](const Ref<SceneObject>& s) { return s.get() == &o; }))
        return;
    for (const auto& c : o.components()) {
        auto* e = dynamic_cast<UiElement*>(c.get());
        if (!e) continue;
        mirrored(e->rect);
        if (e->tallRect) mirrored(*e->tallRect);
        if (auto* t = dynamic_cast<Text*>(e); t && t->align != TextAlign::Center)
            t->align = t->align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
    }
    for (SceneObject* child : o.children()) mirror(*child);
}

}  // namespace zy::game
