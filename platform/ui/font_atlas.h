// Font atlas: DejaVu Sans baked once by stb_truetype into a texture image of two channels (the
// glyphs' coverage, and the same grown by kOutline pixels for an outline or a shadow drawn in one
// pass), with the glyph quads and metrics to lay out UI text at any size. Covers printable ASCII,
// U+00A0–U+017F (every Turkish letter) and a few symbols (arrows ← ↑ → ↓, • … € ₺ ★ ♥ and the
// triangles ▲ ▶ ▼ ◀); other code points draw as '?'. Pure CPU: the renderer uploads the image.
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
    static constexpr int kSide = 1024;      // the atlas is kSide × kSide
    static constexpr int kOutline = 2;      // outline width in baked pixels
    static constexpr int kOversampleX = 2;  // glyphs are baked this many texels a pixel across

    // Bakes the font from TrueType bytes at `bakePixels` (ascender to descender); a size whose
    // glyphs do not fit is lowered until they do. Throws InputError for bytes that are no font.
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
    const std::vector<uint8_t>& outline() const { return outline_; }  // coverage grown by kOutline
    float bakePixels() const { return bake_; }

    // Metrics at a text size of `size` pixels (ascender to descender).
    float ascent(float size) const { return ascent_ * size; }
    float descent(float size) const { return descent_ * size; }  // negative: below the baseline
    float lineHeight(float size) const { return lineHeight_ * size; }
    float capHeight(float size) const { return capHeight_ * size; }  // of 'H', above the baseline
    // Width of one line of text (no line breaks) at `size`.
    float lineWidth(std::u32string_view line, float size) const;
    // Appends the quads of one line with its pen starting at (x, baseline); each quad takes in
    // the glyph's outline margin.
    void layoutLine(std::u32string_view line, float size, float x, float baseline, std::vector<GlyphQuad>& out) const;
    bool covers(char32_t c) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<uint8_t> pixels_, outline_;
    float bake_ = 0.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineHeight_ = 0.0f, capHeight_ = 0.0f;  // per pixel of size
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view s);

}  // namespace zy
