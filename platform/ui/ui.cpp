// UI model: canvas scaling, element placement and fill clamping.
#include "platform/ui/ui.h"

#include <algorithm>

namespace zy {

float Canvas::scaleFor(float screenW, float screenH) const {
    if (scaleMode == CanvasScale::ShortSide)
        return std::min(screenW, screenH) / std::min(referenceSize.x, referenceSize.y);
    return std::min(screenW / referenceSize.x, screenH / referenceSize.y);
}

Canvas* UiElement::canvas() const {
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* c = o->get<Canvas>()) return c;
    return nullptr;
}

bool UiElement::shown() const {
    if (!live()) return false;
    Canvas* c = canvas();
    return c == nullptr || c->live();
}

ScreenRect UiElement::screenRect(float screenW, float screenH) const {
    Canvas* c = canvas();
    const float k = c ? c->scaleFor(screenW, screenH) : 1.0f;
    // The canvas covers the whole screen; anchors are fractions of the screen, offsets and sizes
    // reference pixels scaled by k. y runs up in layout, down on screen.
    const float ax = rect.anchor.x * screenW + rect.offset.x * k;
    const float ay = rect.anchor.y * screenH + rect.offset.y * k;
    const float w = rect.size.x * k, h = rect.size.y * k;
    const float left = ax - rect.pivot.x * w;
    const float bottom = ay - rect.pivot.y * h;
    return ScreenRect{left, screenH - (bottom + h), w, h};
}

void Image::setFill(float f) { fill_ = std::clamp(f, 0.0f, 1.0f); }

std::unique_ptr<Component> Button::clone(const ObjectMap& map) const {
    auto b = std::make_unique<Button>(*this);
    b->target = map.map(target.get());
    return b;
}

}  // namespace zy
