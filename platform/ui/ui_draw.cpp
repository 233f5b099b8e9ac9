// UI drawing: element order, image fill cuts and text layout with its outline.
#include "platform/ui/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"

namespace zy {

namespace {

struct Item {
    int order;
    size_t sceneIndex;
    size_t component;
    const UiElement* element;
};

void solid(UiDrawList& out, float x0, float y0, float x1, float y1, Color c) {
    out.quads.push_back(UiQuad{x0, y0, x1, y1, 0, 0, 1, 1, c, Color(0.0f), UiTexture::White, nullptr, nullptr});
}

void drawImage(const Image& im, const ScreenRect& r, bool held, UiDrawList& out) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (im.filled) {
        const float f = im.fill();
        if (f <= 0.0f) return;
        // Horizontal fills grow from the left edge, vertical ones from the bottom.
        if (im.fillMethod == FillMethod::Horizontal) {
            x1 = x0 + r.w * f;
            u1 = f;
        } else {
            y0 = y1 - r.h * f;
            v0 = 1.0f - f;
        }
    }
    Color c = im.color;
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

float luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

void drawText(const std::string& utf8, const ScreenRect& r, float sizePx, Color color, TextAlign align,
              const FontAtlas& font, UiDrawList& out, const UiElement* element) {
    if (utf8.empty() || sizePx <= 0.5f || color.a <= 0.0f) return;
    const std::u32string all = decodeUtf8(utf8);
    std::vector<std::u32string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == U'\n') {
            lines.emplace_back(all.data() + start, i - start);
            start = i + 1;
        }
    }
    const float lineH = font.lineHeight(sizePx);
    const float asc = font.ascent(sizePx), desc = font.descent(sizePx);
    const float blockH = lineH * static_cast<float>(lines.size());
    const float top = r.y + (r.h - blockH) * 0.5f;

    std::vector<GlyphQuad> glyphs;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float w = font.lineWidth(lines[i], sizePx);
        float x = r.x;
        if (align == TextAlign::Center)
            x = r.x + (r.w - w) * 0.5f;
        else if (align == TextAlign::Right)
            x = r.x + r.w - w;
        const float baseline = top + lineH * static_cast<float>(i) + (lineH - (asc - desc)) * 0.5f + asc;
        // Whole pixels keep the glyphs crisp.
        font.layoutLine(lines[i], sizePx, std::round(x), std::round(baseline), glyphs);
    }

    auto emit = [&](float dx, float dy, Color c, Color edge) {
        for (const GlyphQuad& g : glyphs)
            out.quads.push_back(UiQuad{g.x0 + dx, g.y0 + dy, g.x1 + dx, g.y1 + dy, g.u0, g.v0, g.u1, g.v1, c, edge,
                                       UiTexture::Font, nullptr, element});
    };
    if (luminance(color) > 0.45f) {
        // Light text over a bright, busy scene: a soft drop shadow and a thin dark outline.
        const float shadow = std::max(1.0f, std::round(sizePx * 0.06f));
        emit(shadow, shadow, Color(0.0f), Color(0, 0, 0, 0.4f * color.a));
        emit(0, 0, color, Color(0.05f, 0.05f, 0.08f, 0.75f * color.a));
    } else {
        emit(0, 0, color, Color(0.0f));
    }
}

void drawCanvases(const Scene& scene, float screenW, float screenH, const FontAtlas* font,
                  const std::vector<const SceneObject*>& held, UiDrawList& out) {
    std::vector<Item> items;
    for (const SceneObject* o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        const auto& comps = o->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            const auto* e = dynamic_cast<const UiElement*>(comps[i].get());
            if (!e || !e->shown()) continue;
            if (!dynamic_cast<const Image*>(e) && !dynamic_cast<const Text*>(e)) continue;
            const Canvas* c = e->canvas();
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
        const ScreenRect r = it.element->screenRect(screenW, screenH);
        if (const auto* im = dynamic_cast<const Image*>(it.element)) {
            const bool isHeld = std::find(held.begin(), held.end(), &im->object()) != held.end();
            drawImage(*im, r, isHeld, out);
        } else if (const auto* t = dynamic_cast<const Text*>(it.element)) {
            if (!font) continue;
            const Canvas* c = t->canvas();
            const float k = c ? c->scaleFor(screenW, screenH) : 1.0f;
            drawText(t->text, r, t->fontSize * k, t->color, t->align, *font, out, t);
        }
    }
}

void drawAdCard(float screenW, float screenH, float progress, const AdCardText& text, const FontAtlas* font,
                UiDrawList& out) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    const float k = std::min(screenW / 1280.0f, screenH / 720.0f);
    solid(out, 0, 0, screenW, screenH, Color(0.06f, 0.07f, 0.10f, 1.0f));
    const float cw = 640 * k, ch = 300 * k;
    const float cx = (screenW - cw) * 0.5f, cy = (screenH - ch) * 0.5f;
    solid(out, cx, cy, cx + cw, cy + ch, Color(0.16f, 0.18f, 0.24f, 1.0f));
    solid(out, cx, cy, cx + cw, cy + 8 * k, Color(0.98f, 0.72f, 0.15f, 1.0f));
    const float bx = cx + 60 * k, bw = cw - 120 * k, by = cy + ch - 80 * k, bh = 22 * k;
    solid(out, bx, by, bx + bw, by + bh, Color(0.08f, 0.09f, 0.12f, 1.0f));
    if (progress > 0.0f) solid(out, bx, by, bx + bw * progress, by + bh, Color(0.98f, 0.72f, 0.15f, 1.0f));
    if (font) {
        drawText(text.title, ScreenRect{cx, cy + 40 * k, cw, 110 * k}, 84 * k, Color(1, 1, 1, 1), TextAlign::Center,
                 *font, out);
        drawText(text.line, ScreenRect{cx, cy + 150 * k, cw, 50 * k}, 30 * k, Color(0.75f, 0.78f, 0.85f, 1.0f),
                 TextAlign::Center, *font, out);
    }
}

}  // namespace zy
