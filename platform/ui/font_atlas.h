// Font atlas: DejaVu Sans baked by stb_truetype into a texture image of two channels (the glyphs'
// coverage, and the same grown by an outline width for an outline or a shadow drawn in one pass),
// with the glyph quads and metrics to lay out UI text at any size. The glyphs are baked at a
// ladder of sizes (every whole pixel size of the small texts, then steps of about 10 %), and a
// text is laid out from the bake nearest its size: its glyphs are drawn at about the size they
// were rasterised at, so small texts stay crisp instead of being shrunk from large glyphs. A size
// is baked the first time a text needs it (a screen uses a handful of the ladder's sizes), into the
// next band of rows down the image; rows() says how far the image holds glyphs, so a renderer
// uploads the rows that are new. Covers printable ASCII, U+00A0–U+017F (every Turkish letter) and
// a few symbols (arrows ← ↑ → ↓, • … € ₺ ★ ♥ and the triangles ▲ ▶ ▼ ◀); other code points draw as
// '?'. Pure CPU: the renderer uploads the image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

// A glyph placed on screen (pixels, y down) with its place in the atlas (0..1, v down).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class FontAtlas {
public:
    static constexpr int kSide = 2048;  // the atlas is kSide × kSide
    // Glyphs are baked this many texels a pixel across: one, and each is placed on whole pixels.
    static constexpr int kOversampleX = 1;
    // The outline's width in pixels of a bake: 1 up to 35 px, 2 from 36 px on.
    static int outlineFor(float bakePixels) { return bakePixels >= 36.0f ? 2 : 1; }

    // Reads the font from TrueType bytes, for the sizes of the ladder up to `bakePixels` (ascender
    // to descender) and `bakePixels` itself; nothing is baked until a text needs it. Throws
    // InputError for bytes that are no font.
    FontAtlas(std::vector<uint8_t> ttf, float bakePixels = 48.0f);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads a font file; throws InputError naming the file when it cannot be read or used.
    static std::unique_ptr<FontAtlas> fromFile(const std::string& path, float bakePixels = 48.0f);
    // The UI font on this machine: DejaVu Sans Bold, else DejaVu Sans; empty when neither exists.
    static std::string defaultFontPath();

    int side() const { return kSide; }
    const std::vector<uint8_t>& coverage() const { return pixels_; }  // kSide², row 0 at the top
    const std::vector<uint8_t>& outline() const { return outline_; }  // coverage grown by the outline width
    // The rows from the top that hold baked glyphs (every row below is empty); it grows when a
    // text needs a size not baked yet.
    int rows() const { return rows_; }
    float bakePixels() const { return bake_; }  // the largest size
    // The sizes of the ladder, largest first, and the one a text of `size` pixels is laid out from:
    // the nearest by ratio (the largest for larger texts), baked now if it was not yet (a size
    // that no longer fits the image is left out for the nearest one baked).
    std::vector<float> ladder() const;
    float bakeFor(float size) const;
    // Metrics at a text size of `size` pixels (ascender to descender).
    float ascent(float size) const { return ascent_ * size; }
    float descent(float size) const { return descent_ * size; }  // negative: below the baseline
    float lineHeight(float size) const { return lineHeight_ * size; }
    float capHeight(float size) const { return capHeight_ * size; }  // of 'H', above the baseline
    // Width of one line of text (no line breaks) at `size`.
    float lineWidth(std::u32string_view line, float size) const;
    // Appends the quads of one line with its pen starting at (x, baseline), from bakeFor(size);
    // each quad takes in the glyph's outline margin.
    void layoutLine(std::u32string_view line, float size, float x, float baseline, std::vector<GlyphQuad>& out) const;
    bool covers(char32_t c) const;
    // Bakes at most `sizes` more sizes (a negative count: as many as texts need, the default). A
    // text that needs a size past them is laid out from no glyphs, and deferred() says so until
    // the budget is set again: a page that bakes one size a task lays its texts out again, and the
    // sizes are baked into the same rows, in the same order, as one pass would bake them.
    void limitBakes(int sizes) const;
    bool deferred() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    // Baking a size on first use fills rows of the image: the atlas stays logically const.
    mutable std::vector<uint8_t> pixels_, outline_;
    mutable int rows_ = 0;
    float bake_ = 0.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineHeight_ = 0.0f, capHeight_ = 0.0f;  // per pixel of size
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view s);

}  // namespace zy
