// Canvas, Text, Image and Button in scene files and probes. The elements share their
// rectangle's keys (anchor, pivot, offset, size, and "tall": the same keys for a screen taller
// than wide).
#include "platform/ui/ui_kinds.h"

#include "platform/ui/ui.h"

namespace zy {

namespace {

void readRect(UiRect& r, ComponentFields& f) {
    r.anchor = f.vec2("anchor", r.anchor);
    r.pivot = f.vec2("pivot", r.pivot);
    r.offset = f.vec2("offset", r.offset);
    r.size = f.vec2("size", r.size);
}

// The rectangle's properties of an element kind T.
template <class T>
KindBuilder<T>& rect(KindBuilder<T>& k) {
    using V = glm::vec2;
    k.template field<V>(
         "anchor", [](const T& e) { return e.rect.anchor; }, [](T& e, V v) { e.rect.anchor = v; })
        .template field<V>(
            "pivot", [](const T& e) { return e.rect.pivot; }, [](T& e, V v) { e.rect.pivot = v; })
        .template field<V>(
            "offset", [](const T& e) { return e.rect.offset; }, [](T& e, V v) { e.rect.offset = v; })
        .template field<V>(
            "size", [](const T& e) { return e.rect.size; }, [](T& e, V v) { e.rect.size = v; })
        .custom(
            "tall", "anchor, pivot, offset, size",
            [](T& e, ComponentFields& f) {
                f.group("tall", "anchor, pivot, offset and size", [&e](ComponentFields& t) {
                    UiRect r = e.rect;
                    readRect(r, t);
                    e.tallRect = r;
                });
            },
            [](T& d, const T& s) { d.tallRect = s.tallRect; });
    return k;
}

}  // namespace

void registerUiKinds(ComponentKinds& kinds) {
    kinds.add<Canvas>("canvas")
        .field("referenceSize", &Canvas::referenceSize)
        .field("order", &Canvas::order)
        .choice("scale", &Canvas::scaleMode, {{"fit", CanvasScale::Fit}, {"shortSide", CanvasScale::ShortSide}});
    auto text = kinds.add<Text>("text");
    rect(text)
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("backing", &Text::backing)
        .choice("align", &Text::align,
                {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
    auto image = kinds.add<Image>("image");
    rect(image)
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("filled", &Image::filled)
        .choice("fillMethod", &Image::fillMethod,
                {{"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}})
        .field<float>(
            "fill", [](const Image& im) { return im.fill(); }, [](Image& im, float v) { im.setFill(v); });
    auto button = kinds.add<Button>("button");
    rect(button)
        .field("class", &Button::targetClass)
        .field("method", &Button::method)
        .field("interactable", &Button::interactable)
        .object("target", &Button::target)
        .check([](const Button& b, ComponentFields& f) {
            if (!b.method.empty() && b.targetClass.empty())
                f.fail(nullptr, "a button with a \"method\" needs its \"class\"");
        });
}

}  // namespace zy
