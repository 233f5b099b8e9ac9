// ScreenControls: hit testing and the queue of control events.
#include "platform/ui/controls.h"

#include "platform/ui/ui.h"

namespace zy {

namespace {

// A control takes presses and clicks while shown (and, for a Button, interactable).
bool controlShown(const SceneObject& o) {
    const Button* b = o.get<Button>();
    if (b) return b->shown() && b->interactable;
    for (auto& c : o.components())
        if (auto* e = dynamic_cast<const UiElement*>(c.get())) return e->shown();
    return o.activeInHierarchy();
}

}  // namespace

void ScreenControls::setScene(Scene* scene) {
    scene_ = scene;
    ++generation_;
    queue_.clear();
}

SceneObject* ScreenControls::controlAt(float screenW, float screenH, float x, float y, SceneObject** picture) const {
    if (picture) *picture = nullptr;
    if (!scene_) return nullptr;
    const UiScreen screen{screenW, screenH, safe_};
    // The topmost picture or control under the point, in the order the UI is drawn (canvas
    // order, then scene order, then component order), takes the hit; it goes to the nearest
    // control on its object or above it. So an image drawn over a control covers it, while a
    // control's own picture and the labels on it (texts never take hits) do not, and neither do
    // images that let touches through (blocksTouches false: flashes over the whole screen).
    const UiElement* top = nullptr;
    int topOrder = 0;
    size_t topIndex = 0, topComponent = 0;
    for (SceneObject* o : scene_->objects()) {
        if (!o->activeInHierarchy()) continue;
        const auto& comps = o->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            const auto* e = dynamic_cast<const UiElement*>(comps[i].get());
            if (!e || dynamic_cast<const Text*>(e) || !e->shown()) continue;
            if (const auto* im = dynamic_cast<const Image*>(e)) {
                if (im->color.a <= 0.0f || (im->filled && im->fill() <= 0.0f)) continue;  // nothing drawn
                if (!im->blocksTouches) continue;
            }
            if (!e->screenRect(screen).contains(x, y)) continue;
            const int order = e->canvas() ? e->canvas()->order : 0;
            if (!top || order > topOrder ||
                (order == topOrder &&
                 (o->sceneIndex() > topIndex || (o->sceneIndex() == topIndex && i > topComponent)))) {
                top = e;
                topOrder = order;
                topIndex = o->sceneIndex();
                topComponent = i;
            }
        }
    }
    if (!top) return nullptr;
    if (picture) *picture = &top->object();
    for (SceneObject* o = &top->object(); o; o = o->parent()) {
        const Button* b = o->get<Button>();
        if (b && b->shown()) return b->interactable ? o : nullptr;
    }
    return nullptr;
}

void ScreenControls::press(SceneObject& control) { queue_.push_back({Event::Press, &control, false}); }

void ScreenControls::release(SceneObject& control, bool click) { queue_.push_back({Event::Release, &control, click}); }

void ScreenControls::click(SceneObject& control) {
    press(control);
    release(control, true);
}

void ScreenControls::deliver(ControlScripts& scripts) {
    // A hook may queue new events (or load a scene, which clears the queue): those wait for the
    // next frame.
    std::vector<Event> events = std::move(queue_);
    queue_.clear();
    for (const Event& ev : events) {
        SceneObject& o = *ev.control;
        if (o.destroyed()) continue;
        if (ev.kind == Event::Press) {
            if (controlShown(o)) scripts.pressed(o);
        } else {
            scripts.released(o);
            if (ev.click && controlShown(o)) clicked(o, scripts);
        }
    }
}

void ScreenControls::clicked(SceneObject& control, ControlScripts& scripts) {
    Button* b = control.get<Button>();
    if (!b || b->method.empty()) return;
    SceneObject* target = b->target ? b->target.get() : &control;
    switch (scripts.call(*target, b->targetClass, b->method)) {
        case ControlScripts::Outcome::Ran:
            break;
        case ControlScripts::Outcome::NoScript:
            log_.write("error: control '" + control.name() + "': no script " + b->targetClass + " on '" +
                       target->name() + "'");
            break;
        case ControlScripts::Outcome::NoMethod:
            log_.write("error: control '" + control.name() + "': " + b->targetClass + " has no method '" + b->method +
                       "'");
            break;
    }
}

}  // namespace zy
