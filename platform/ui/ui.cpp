// UI model: canvas scaling, element placement and fill clamping.
#include "platform/ui/ui.h"

#include <algorithm>

namespace zy {

// Negative insets count as zero, and insets that overlap still leave one pixel each way, so
// scaleFor never starts from an empty area.
ScreenRect UiScreen::safeRect() const {
    const float l = std::max(0.0f, safe.left), t = std::max(0.0f, safe.top);
    const float rw = std::max(1.0f, w - l - std::max(0.0f, safe.right));
    const float rh = std::max(1.0f, h - t - std::max(0.0f, safe.bottom));
    return ScreenRect{l, t, rw, rh};
}

float Canvas::scaleFor(const UiScreen& screen) const {
    const ScreenRect s = screen.safeRect();
    // On a 1080 × 1920 screen without insets and the default 1280 × 720 reference, this gives 1080
    // / 720 = 1.5, where Fit gives min(0.84, 2.67) = 0.84.
    if (scaleMode == CanvasScale::ShortSide) return std::min(s.w, s.h) / std::min(referenceSize.x, referenceSize.y);
    return std::min(s.w / referenceSize.x, s.h / referenceSize.y);
}

Canvas* UiElement::canvas() const {
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* c = o->get<Canvas>()) return c;
    return nullptr;
}

bool UiElement::shown() const {
    if (!live()) return false;
    Canvas* c = canvas();
    // An element under no canvas depends on its own state alone; screenRect then places it at
    // scale 1.
    return c == nullptr || c->live();
}

const UiRect& UiElement::rectFor(const UiScreen& screen) const {
    const ScreenRect s = screen.safeRect();
    // The test is strict, so a square safe area keeps rect.
    return tallRect && s.h > s.w ? *tallRect : rect;
}

ScreenRect UiElement::screenRect(const UiScreen& screen) const {
    const UiRect& rect = rectFor(screen);
    Canvas* c = canvas();
    const float k = c ? c->scaleFor(screen) : 1.0f;
    // The canvas covers the safe area; anchors are fractions of it, offsets and sizes reference
    // pixels scaled by k. y runs up in layout (from the safe area's bottom), down on screen.
    const ScreenRect s = screen.safeRect();
    const float ax = s.x + rect.anchor.x * s.w + rect.offset.x * k;
    // The bracket is the bottom inset: with h 720, top inset 40 and bottom 20, s.h is 660 and
    // layout starts at 20.
    const float ay = (screen.h - s.y - s.h) + rect.anchor.y * s.h + rect.offset.y * k;
    const float w = rect.size.x * k, h = rect.size.y * k;
    const float left = ax - rect.pivot.x * w;
    const float bottom = ay - rect.pivot.y * h;
    return ScreenRect{left, screen.h - (bottom + h), w, h};
}

void Image::setFill(float f) { fill_ = std::clamp(f, 0.0f, 1.0f); }

std::unique_ptr<Component> Button::clone(const ObjectMap& map) const {
    auto b = std::make_unique<Button>(*this);
    // The plain copy still holds the original's target, so that is passed through the map.
    b->target = map.map(target.get());
    return b;
}

// The result points into texts, so it lasts only while that entry does; no other language is
// tried.
const std::string* TextTable::find(const std::string& language, const std::string& key) const {
    auto l = texts.find(language);
    if (l == texts.end()) return nullptr;
    auto t = l->second.find(key);
    return t == l->second.end() ? nullptr : &t->second;
}

}  // namespace zy
