// UI drawing: element order, image fill cuts and text layout with its outline.
#include "platform/ui/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"

namespace zy {

namespace {

// One element to draw, with the three keys drawCanvases sorts by; component is the place in its
// object's component list. The element is borrowed from the scene, so an Item must not outlive the
// call that collects it.
struct Item {
    int order;
    size_t sceneIndex;
    size_t component;
    const UiElement* element;
};

// Takes two opposite corners, not a corner and a size, so callers add the width and height
// themselves.
void solid(UiDrawList& out, float x0, float y0, float x1, float y1, Color c) {
    out.quads.push_back(UiQuad{x0, y0, x1, y1, 0, 0, 1, 1, c, Color(0.0f), UiTexture::White, nullptr, nullptr});
}

void drawImage(const Image& im, const ScreenRect& r, bool held, UiDrawList& out) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // A fill cuts the rectangle and the texture range by the same fraction, so the sprite is
    // cropped, not squeezed. An image 200 wide at x 100 with fill 0.25 ends at x1 = 150 and u1 =
    // 0.25.
    if (im.filled) {
        const float f = im.fill();
        if (f <= 0.0f) return;
        // Horizontal fills grow from the left edge, vertical ones from the bottom.
        if (im.fillMethod == FillMethod::Horizontal) {
            x1 = x0 + r.w * f;
            u1 = f;
        } else {
            // Both y and v run down, so keeping the bottom part moves the top edge: at y 50,
            // height 100 and fill 0.25, y0 becomes 125 and v0 0.75.
            y0 = y1 - r.h * f;
            v0 = 1.0f - f;
        }
    }
    Color c = im.color;
    // Only the colour is darkened; alpha stays, so a held control doesn't turn more transparent.
    if (held) c = Color(glm::vec3(c) * 0.78f, c.a);
    if (c.a <= 0.0f) return;
    UiQuad q{x0,
             y0,
             x1,
             y1,
             u0,
             v0,
             u1,
             v1,
             c,
             Color(0.0f),
             im.sprite ? UiTexture::Sprite : UiTexture::White,
             im.sprite.get(),
             &im};
    out.quads.push_back(q);
}

// The weights add up to 1, so colours within 0..1 give 0..1; alpha plays no part.
float luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

void drawText(const std::string& utf8, const ScreenRect& r, float sizePx, Color color, TextAlign align,
              const FontAtlas& font, UiDrawList& out, const UiElement* element, Color backing) {
    // A fully transparent text returns here too, so its backing isn't drawn either.
    if (utf8.empty() || sizePx <= 0.5f || color.a <= 0.0f) return;
    const std::u32string all = decodeUtf8(utf8);
    std::vector<std::u32string_view> lines;
    size_t start = 0;
    // Runs one step past the end so that the last line is closed by the same branch. A trailing
    // '\n' thus adds an empty line, which counts in the block's height. The views point into
    // `all`, which must stay alive and unchanged while they are used.
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == U'\n') {
            lines.emplace_back(all.data() + start, i - start);
            start = i + 1;
        }
    }
    const float lineH = font.lineHeight(sizePx);
    const float asc = font.ascent(sizePx), desc = font.descent(sizePx);
    const float blockH = lineH * static_cast<float>(lines.size());
    // A block taller than the rectangle spills evenly: 60 px in a height of 40 starts 10 px above
    // it.
    const float top = r.y + (r.h - blockH) * 0.5f;

    std::vector<GlyphQuad> glyphs;
    // Starts inside out, so the first line sets both ends. If every line has zero width the ends
    // meet and no plate is drawn.
    float inkX0 = r.x + r.w, inkX1 = r.x;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float w = font.lineWidth(lines[i], sizePx);
        float x = r.x;
        if (align == TextAlign::Center)
            x = r.x + (r.w - w) * 0.5f;
        else if (align == TextAlign::Right)
            x = r.x + r.w - w;
        inkX0 = std::min(inkX0, x);
        inkX1 = std::max(inkX1, x + w);
        // desc is negative, so asc - desc is the full letter height, and the rest of the line
        // height is split above and below. With lineH 24, asc 15 and desc -5, the baseline lies 2
        // + 15 = 17 px below the line's top.
        const float baseline = top + lineH * static_cast<float>(i) + (lineH - (asc - desc)) * 0.5f + asc;
        // Whole pixels keep the glyphs crisp.
        font.layoutLine(lines[i], sizePx, std::round(x), std::round(baseline), glyphs);
    }

    // Goes into the list before the glyphs, because list order is draw order.
    if (backing.a > 0.0f && inkX1 > inkX0) {
        const float padX = std::round(sizePx * 0.35f), padY = std::round(sizePx * 0.08f);
        out.quads.push_back(UiQuad{std::round(inkX0 - padX), std::round(top - padY), std::round(inkX1 + padX),
                                   std::round(top + blockH + padY), 0, 0, 1, 1, backing, Color(0.0f), UiTexture::White,
                                   nullptr, element});
    }
    // Each call emits the whole block, so all shadows lie beneath all letters, even where
    // neighbours overlap.
    auto emit = [&](float dx, float dy, Color c, Color edge) {
        for (const GlyphQuad& g : glyphs)
            out.quads.push_back(UiQuad{g.x0 + dx, g.y0 + dy, g.x1 + dx, g.y1 + dy, g.u0, g.v0, g.u1, g.v1, c, edge,
                                       UiTexture::Font, nullptr, element});
    };
    if (luminance(color) > 0.45f) {
        // Light text over a bright, busy scene: a soft drop shadow and a thin dark outline.
        const float shadow = std::max(1.0f, std::round(sizePx * 0.06f));
        // The face is transparent here and only the edge has alpha; it is scaled by the text's
        // alpha so the shadow fades along with it. Size 32 gives an offset of 1.92, rounded to 2
        // px.
        emit(shadow, shadow, Color(0.0f), Color(0, 0, 0, 0.4f * color.a));
        emit(0, 0, color, Color(0.05f, 0.05f, 0.08f, 0.75f * color.a));
    } else {
        emit(0, 0, color, Color(0.0f));
    }
}

void drawCanvases(const Scene& scene, const UiScreen& screen, const FontAtlas* font,
                  const std::vector<const SceneObject*>& held, UiDrawList& out) {
    std::vector<Item> items;
    for (const SceneObject* o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        const auto& comps = o->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            const auto* e = dynamic_cast<const UiElement*>(comps[i].get());
            if (!e || !e->shown()) continue;
            // Other elements, such as a Button, add no quad of their own; their look comes from
            // Images and Texts.
            if (!dynamic_cast<const Image*>(e) && !dynamic_cast<const Text*>(e)) continue;
            const Canvas* c = e->canvas();
            // An element without a canvas sorts as if its canvas had order 0.
            items.push_back(Item{c ? c->order : 0, o->sceneIndex(), i, e});
        }
    }
    // Same rule as ScreenControls::controlAt: a higher canvas order on top, then later in scene order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.sceneIndex != b.sceneIndex) return a.sceneIndex < b.sceneIndex;
        return a.component < b.component;
    });
    for (const Item& it : items) {
        const ScreenRect r = it.element->screenRect(screen);
        if (const auto* im = dynamic_cast<const Image*>(it.element)) {
            // Matched by object, so every Image on a held object darkens, but not those on its
            // children.
            const bool isHeld = std::find(held.begin(), held.end(), &im->object()) != held.end();
            drawImage(*im, r, isHeld, out);
        } else if (const auto* t = dynamic_cast<const Text*>(it.element)) {
            if (!font) continue;
            const Canvas* c = t->canvas();
            // The same scale screenRect uses, so letters grow with their rectangle: fontSize 32 at
            // k = 1.5 is drawn at 48 px.
            const float k = c ? c->scaleFor(screen) : 1.0f;
            drawText(t->text, r, t->fontSize * k, t->color, t->align, *font, out, t, t->backing);
        }
    }
}

AdCardLayout adCardLayout(const UiScreen& screen) {
    const ScreenRect s = screen.safeRect();
    // A card of 640 × 300 reference pixels, scaled like the canvases (by the short side), never
    // wider than the safe area.
    const float k = std::min(std::min(s.w, s.h) / 720.0f, s.w / 680.0f);
    AdCardLayout l;
    const float cw = 640 * k, ch = 300 * k;
    // On 1280 × 720 without insets k is 1: the card is 640 × 300 at (320, 210), and the bar 520 ×
    // 22 at (380, 430).
    l.card = ScreenRect{s.x + (s.w - cw) * 0.5f, s.y + (s.h - ch) * 0.5f, cw, ch};
    l.bar = ScreenRect{l.card.x + 60 * k, l.card.y + ch - 80 * k, cw - 120 * k, 22 * k};
    l.title = ScreenRect{l.card.x, l.card.y + 40 * k, cw, 110 * k};
    l.line = ScreenRect{l.card.x, l.card.y + 150 * k, cw, 50 * k};
    l.titleSize = 84 * k;
    l.lineSize = 34 * k;
    return l;
}

void drawAdCard(const UiScreen& screen, float progress, const AdCardText& text, const FontAtlas* font,
                UiDrawList& out) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    const AdCardLayout l = adCardLayout(screen);
    // Covers the whole screen, not just the safe area, and is opaque, so quads added earlier are
    // hidden under the insets as well.
    solid(out, 0, 0, screen.w, screen.h, Color(0.06f, 0.07f, 0.10f, 1.0f));
    const ScreenRect& c = l.card;
    solid(out, c.x, c.y, c.x + c.w, c.y + c.h, Color(0.16f, 0.18f, 0.24f, 1.0f));
    // A strip 8 reference pixels high, taken from the card's height of 300, so it scales without
    // needing k.
    solid(out, c.x, c.y, c.x + c.w, c.y + c.h * 8.0f / 300.0f, Color(0.98f, 0.72f, 0.15f, 1.0f));
    const ScreenRect& b = l.bar;
    solid(out, b.x, b.y, b.x + b.w, b.y + b.h, Color(0.08f, 0.09f, 0.12f, 1.0f));
    if (progress > 0.0f) solid(out, b.x, b.y, b.x + b.w * progress, b.y + b.h, Color(0.98f, 0.72f, 0.15f, 1.0f));
    if (font) {
        drawText(text.title, l.title, l.titleSize, Color(1, 1, 1, 1), TextAlign::Center, *font, out);
        drawText(text.line, l.line, l.lineSize, Color(0.80f, 0.83f, 0.90f, 1.0f), TextAlign::Center, *font, out);
    }
}

}  // namespace zy
