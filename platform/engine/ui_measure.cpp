// UI measures from the UI model and the engine's hit test.
#include "platform/engine/ui_measure.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/ui/ui_draw.h"

namespace zy {

// Walks the active objects of the scene in one pass and gathers counts and minimums for shown
// texts and buttons, in the pixels of the current screen. The advertisement card is asked about
// first and ends the measuring early, so it is measured even with no scene loaded. Without card or
// scene the result stays all zero.
UiMeasures measureUi(const Engine& e) {
    UiMeasures m;
    const UiScreen& screen = e.services().ui.screen();
    const ScreenRect safe = screen.safeRect();
    auto text = [&](float sizePx, const ScreenRect& r) {
        // The first text sets the minimum outright; compared with the initial 0, which means none,
        // no text could ever lower it.
        const float cap = sizePx * kUiCapHeight;
        m.minTextCap = m.texts == 0 ? cap : std::min(m.minTextCap, cap);
        ++m.texts;
        if (!safe.encloses(r)) ++m.outside;
    };
    if (e.services().ads.showing()) {
        const AdCardLayout card = adCardLayout(screen);
        text(card.titleSize, card.title);
        text(card.lineSize, card.line);
        return m;
    }
    if (!e.hasScene()) return m;
    for (const SceneObject* o : e.scene().objects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (const auto* t = dynamic_cast<const Text*>(c.get())) {
                if (!t->shown() || t->text.empty() || t->color.a <= 0.0f) continue;
                // Font sizes are in canvas units, so the canvas scale turns them into pixels; a
                // text without a canvas counts as is.
                const float k = t->canvas() ? t->canvas()->scaleFor(screen) : 1.0f;
                text(t->fontSize * k, t->screenRect(screen));
            } else if (const auto* b = dynamic_cast<const Button*>(c.get())) {
                if (!b->shown()) continue;
                const ScreenRect r = b->screenRect(screen);
                // Counted before the reachability test, so a disabled or covered button still
                // shows up in `outside`.
                if (!safe.encloses(r)) ++m.outside;
                if (!b->interactable ||
                    e.services().ui.controls().controlAt(screen.w, screen.h, r.x + r.w / 2, r.y + r.h / 2) != o)
                    continue;
                // The short side decides: a button of 120 × 40 px counts as 40.
                const float side = std::min(r.w, r.h);
                m.minControl = m.controls == 0 ? side : std::min(m.minControl, side);
                ++m.controls;
            }
        }
    }
    return m;
}

}  // namespace zy
