// Canvas, Text, Image and Button in scene files. The elements share their rectangle's keys
// (anchor, pivot, offset, size).
#include "platform/ui/ui_kinds.h"

#include "platform/ui/ui.h"

namespace zy {

namespace {

// Fills UI components from the fields of a scene file: one reader per type is handed to the
// registry, and the readers of Text, Image and Button begin with the shared rectangle. Each value
// read passes the member's present value along with the key, so what the component was constructed
// with is the default. The helper takes a bare UiRect, so the element overload can use it twice,
// on the rectangle and on a copy for tall screens.
void readRect(UiRect& r, ComponentFields& f) {
    r.anchor = f.vec2("anchor", r.anchor);
    r.pivot = f.vec2("pivot", r.pivot);
    r.offset = f.vec2("offset", r.offset);
    r.size = f.vec2("size", r.size);
}

// An element's rectangle, and its place on a screen taller than wide ("tall": the same keys).
void readRect(UiElement& e, ComponentFields& f) {
    readRect(e.rect, f);
    f.group("tall", "anchor, pivot, offset and size", [&e](ComponentFields& t) {
        // The copy starts from the rectangle read just above, so that read must come first: a
        // "tall" group naming only "size" keeps the normal anchor, pivot and offset.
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
        t.key = f.text("key", t.key);
        t.align = f.choice("align", t.align,
                           {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
    });
    // {"languages": [{"code": "tr", "texts": [{"key": "başla", "text": "BAŞLA"}, ...]}, ...]}
    kinds.add<TextTable>([](TextTable& table, ComponentFields& f) {
        f.list("languages", "a language", [&table](ComponentFields& l) {
            const std::string code = l.text("code", "");
            if (code.empty()) l.fail("code", "a language needs its \"code\"");
            if (table.has(code)) l.fail("code", "language '" + code + "' is given twice");
            auto& texts = table.texts[code];
            table.languages.push_back(code);
            l.list("texts", "a text", [&texts](ComponentFields& t) {
                const std::string key = t.text("key", "");
                if (key.empty()) t.fail("key", "a text needs its \"key\"");
                if (!texts.emplace(key, t.text("text", "")).second) t.fail("key", "key '" + key + "' is given twice");
            });
        });
        if (table.languages.empty()) f.fail("languages", "a text table needs a language");
        const auto& first = table.texts[table.languages[0]];
        for (const std::string& code : table.languages) {
            const auto& other = table.texts[code];
            for (const auto& [key, text] : first)
                if (!other.count(key)) f.fail("languages", "language '" + code + "' has no text '" + key + "'");
            for (const auto& [key, text] : other)
                if (!first.count(key))
                    f.fail("languages", "language '" + table.languages[0] + "' has no text '" + key + "'");
        }
    });
    kinds.add<Image>([](Image& im, ComponentFields& f) {
        readRect(im, f);
        im.sprite = f.sprite("sprite", im.sprite.get());
        im.color = f.color("color", im.color);
        im.filled = f.flag("filled", im.filled);
        im.fillMethod = f.choice("fillMethod", im.fillMethod,
                                 {{"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}});
        im.setFill(f.number("fill", im.fill()));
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
