// Canvas, Text, Image and Button in scene files. The elements share their rectangle's keys
// (anchor, pivot, offset, size, stretch).
#include "platform/ui/ui_kinds.h"

#include "platform/ui/ui.h"

namespace zy {

namespace {

void readRect(UiRect& r, ComponentFields& f) {
    r.anchor = f.vec2("anchor", r.anchor);
    r.pivot = f.vec2("pivot", r.pivot);
    r.offset = f.vec2("offset", r.offset);
    r.size = f.vec2("size", r.size);
    r.stretch = f.vec2("stretch", r.stretch);
}

// An element's rectangle, and its place on a screen taller than wide ("tall": the same keys).
void readRect(UiElement& e, ComponentFields& f) {
    readRect(e.rect, f);
    f.group("tall", "anchor, pivot, offset, size and stretch", [&e](ComponentFields& t) {
        UiRect r = e.rect;
        readRect(r, t);
        e.tallRect = r;
    });
}

}  // namespace

void registerUiKinds(ComponentKinds& kinds) {
    kinds.add<Canvas>([](Canvas& c, ComponentFields& f) {
        c.referenceSize = f.vec2("referenceSize", c.referenceSize);
        c.order = f.integer("order", c.order);
        c.scaleMode =
            f.choice("scale", c.scaleMode, {{"fit", CanvasScale::Fit}, {"shortSide", CanvasScale::ShortSide}});
    });
    kinds.add<Text>([](Text& t, ComponentFields& f) {
        readRect(t, f);
        t.text = f.text("text", t.text);
        t.fontSize = f.number("fontSize", t.fontSize);
        t.color = f.color("color", t.color);
        t.backing = f.color("backing", t.backing);
        t.align = f.choice("align", t.align,
                           {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
    });
    kinds.add<Image>([](Image& im, ComponentFields& f) {
        readRect(im, f);
        im.sprite = f.sprite("sprite", im.sprite.get());
        im.color = f.color("color", im.color);
        im.filled = f.flag("filled", im.filled);
        im.fillMethod = f.choice("fillMethod", im.fillMethod,
                                 {{"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}});
        im.setFill(f.number("fill", im.fill()));
        im.blocksTouches = f.flag("blocksTouches", im.blocksTouches);
    });
    kinds.add<Button>([](Button& b, ComponentFields& f) {
        readRect(b, f);
        b.targetClass = f.text("class", b.targetClass);
        b.method = f.text("method", b.method);
        b.interactable = f.flag("interactable", b.interactable);
        f.object("target", [&b](SceneObject* t) { b.target = t; });
        if (!b.method.empty() && b.targetClass.empty())
            f.fail(nullptr, "a button with a \"method\" needs its \"class\"");
    });
}

}  // namespace zy
