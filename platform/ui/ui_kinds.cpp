// Canvas, Text, TextTable, Image and Button in scene files and probes. The elements share their
// rectangle's keys (anchor, pivot, offset, size, stretch, and "tall": the same keys for a screen
// taller than wide).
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
        .template field<V>(
            "stretch", [](const T& e) { return e.rect.stretch; }, [](T& e, V v) { e.rect.stretch = v; })
        .custom(
            "tall", "anchor, pivot, offset, size, stretch",
            [](T& e, ComponentFields& f) {
                f.group("tall", "anchor, pivot, offset, size and stretch", [&e](ComponentFields& t) {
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
        .field("key", &Text::key)
        .choice("align", &Text::align,
                {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
    // {"languages": [{"code": "tr", "texts": [{"key": "başla", "text": "BAŞLA"}, ...]}, ...]}
    kinds.add<TextTable>("texts")
        .custom(
            "languages", "a list of languages, each a code and its texts",
            [](TextTable& table, ComponentFields& f) {
                f.list("languages", "a language", [&table](ComponentFields& l) {
                    const std::string code = l.text("code", "");
                    if (code.empty()) l.fail("code", "a language needs its \"code\"");
                    if (table.has(code)) l.fail("code", "language '" + code + "' is given twice");
                    auto& texts = table.texts[code];
                    table.languages.push_back(code);
                    l.list("texts", "a text", [&texts](ComponentFields& t) {
                        const std::string key = t.text("key", "");
                        if (key.empty()) t.fail("key", "a text needs its \"key\"");
                        if (!texts.emplace(key, t.text("text", "")).second)
                            t.fail("key", "key '" + key + "' is given twice");
                    });
                });
            },
            [](TextTable& d, const TextTable& s) {
                d.languages = s.languages;
                d.texts = s.texts;
            })
        .check([](const TextTable& table, ComponentFields& f) {
            if (table.languages.empty()) f.fail("languages", "a text table needs a language");
            const auto& first = table.texts.at(table.languages[0]);
            for (const std::string& code : table.languages) {
                const auto& other = table.texts.at(code);
                for (const auto& [key, text] : first)
                    if (!other.count(key)) f.fail("languages", "language '" + code + "' has no text '" + key + "'");
                for (const auto& [key, text] : other)
                    if (!first.count(key))
                        f.fail("languages", "language '" + table.languages[0] + "' has no text '" + key + "'");
            }
        });
    auto image = kinds.add<Image>("image");
    rect(image)
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("filled", &Image::filled)
        .field("blocksPointer", &Image::blocksPointer)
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
