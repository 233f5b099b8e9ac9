// The label and rectangle probes.
#include "app/session/ui_probes.h"

#include "app/session/probe.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/number_text.h"

namespace zy::app {

namespace {

// `expr` serves only the error message, which quotes the whole probe: `label:Foo` gives
// "'label:Foo': no object 'Foo'".
SceneObject& need(Engine& e, const std::string& expr, const std::string& name) {
    SceneObject* o = findObject(e, name);
    if (!o) throw InputError("'" + expr + "': no object '" + name + "'");
    return *o;
}

// The text drawn on the object: its own, else the first shown one among its children (depth first).
const Text* drawnText(const SceneObject& o) {
    if (!o.activeInHierarchy()) return nullptr;
    // A Text that is not shown does not end the search: the children are still tried.
    if (const Text* t = o.get<Text>(); t && t->shown()) return t;
    for (const SceneObject* ch : o.children())
        if (const Text* t = drawnText(*ch)) return t;
    return nullptr;
}

}  // namespace

std::optional<ScreenRect> shownRect(const SceneObject& o, const UiScreen& screen) {
    if (!o.activeInHierarchy()) return std::nullopt;
    // Held back as a fallback, so component order between a text and a picture does not matter:
    // with Text first and a shown picture second, the picture's rectangle is returned.
    const UiElement* text = nullptr;
    for (const auto& c : o.components()) {
        const auto* e = dynamic_cast<const UiElement*>(c.get());
        if (!e || !e->shown()) continue;
        if (dynamic_cast<const Text*>(e)) {
            if (!text) text = e;
            continue;
        }
        return e->screenRect(screen);
    }
    if (text) return text->screenRect(screen);
    return std::nullopt;
}

std::optional<std::string> uiProbe(Engine& e, const std::string& expr) {
    if (expr.rfind("label:", 0) == 0) {
        const Text* t = drawnText(need(e, expr, expr.substr(6)));
        // Nothing drawn answers with an empty string, since nullopt would tell the caller that
        // `expr` is not one of these probes.
        return t ? t->text : std::string();
    }
    if (expr.rfind("rect:", 0) == 0) {
        // Unlike `label:`, this looks at the object's own components alone; a child's rectangle is
        // never used.
        const auto r = shownRect(need(e, expr, expr.substr(5)), e.services().ui.screen());
        if (!r) return std::string();
        return shortestText(r->x) + " " + shortestText(r->y) + " " + shortestText(r->w) + " " + shortestText(r->h);
    }
    return std::nullopt;
}

}  // namespace zy::app
