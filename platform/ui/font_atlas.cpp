// Font atlas: baking with stb_truetype's packer, one band of the atlas per baked size (in the
// order texts first need them), at one texel a pixel (every glyph is placed on whole pixels, so its texels meet the
// screen's), and layout with its packed quads and kerning.
#include "platform/ui/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/errors.h"

// stb_rect_pack must come before stb_truetype: the packer then uses it for the atlas.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace zy {

namespace {

struct Range {
    int first, count;
};
constexpr Range kRanges[] = {{32, 95}, {0xA0, 0xE0}};  // ' '..'~', U+00A0..U+017F
// A few symbols game texts like: dashes and curly quotes, arrows, bullet, ellipsis, euro and lira
// signs, the minus sign, star, heart, play-style triangles.
constexpr int kSymbols[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x20BA, 0x2212,
                            0x2190, 0x2191, 0x2192, 0x2193, 0x25B2, 0x25B6, 0x25BC, 0x25C0, 0x2605, 0x2665};
constexpr int kSymbolCount = static_cast<int>(sizeof(kSymbols) / sizeof(kSymbols[0]));
constexpr char32_t kReplacement = U'?';
// The sizes baked: every whole size from 8 to 24 px (where a shrunk glyph blurs the most), then
// steps of about 10 % up to 48. A text is at most about 6 % off the size it was rasterised at up
// to 24 px, and about 5 % above.
constexpr float kLadder[] = {8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                             21, 22, 23, 24, 26, 28, 30, 32, 36, 40, 44, 48};

// Grows the coverage of rows [y0, y1) by rx texels across and ry down into `out` (a separable
// maximum; rows outside the band are neither read nor written).
void grow(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int side, int y0, int y1, int rx, int ry) {
    std::vector<uint8_t> across(static_cast<size_t>(side) * static_cast<size_t>(y1 - y0), 0);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = &in[static_cast<size_t>(y) * side];
        uint8_t* o = &across[static_cast<size_t>(y - y0) * side];
        for (int x = 0; x < side; ++x) {
            uint8_t m = 0;
            for (int d = std::max(0, x - rx); d <= std::min(side - 1, x + rx); ++d) m = std::max(m, row[d]);
            o[x] = m;
        }
    }
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t m = 0;
            for (int d = std::max(y0, y - ry); d <= std::min(y1 - 1, y + ry); ++d)
                m = std::max(m, across[static_cast<size_t>(d - y0) * side + static_cast<size_t>(x)]);
            out[static_cast<size_t>(y) * side + static_cast<size_t>(x)] = m;
        }
}

}  // namespace

struct FontAtlas::Impl {
    struct Bake {
        float px = 0.0f;
        int outline = 1;                         // outline width in baked pixels
        float scale = 1.0f;                      // font units to baked pixels
        std::vector<stbtt_packedchar> chars[3];  // the two ranges, then the symbols
    };
    // A size of the ladder: baked on first use, or found not to fit what is left of the image.
    struct Size {
        float px = 0.0f;
        enum { unbaked, baked, full } state = unbaked;
        Bake bake;
    };
    std::vector<uint8_t> ttf;
    stbtt_fontinfo info{};
    std::vector<Size> sizes;  // largest first
    Bake none;                // no glyphs (every one empty), for a font that fits no band
    int nextRow = 2;          // where the next band starts (a margin above the first for its outline)
    int budget = -1;          // sizes that may still be baked; negative: no limit (see limitBakes)
    bool deferred = false;    // a text needed a size past the budget

    // The baked size nearest `size` by ratio, baking it first if need be; a size that no longer
    // fits gives way to the next nearest. The atlas holds the smallest size's band with room to
    // spare for any sound font.
    const Bake& bakeFor(float size, std::vector<uint8_t>& pixels, std::vector<uint8_t>& outline, int& rows) {
        for (;;) {
            Size* best = nullptr;
            float bestOff = 1e30f;
            for (Size& z : sizes) {
                if (z.state == Size::full) continue;
                const float off = std::abs(std::log(z.px / size));
                if (off < bestOff) {
                    bestOff = off;
                    best = &z;
                }
            }
            if (!best) return none;  // a font whose glyphs fit no band: its texts draw nothing
            if (best->state == Size::baked) return best->bake;
            if (budget == 0) {
                deferred = true;
                return none;
            }
            if (budget > 0) --budget;
            bake(*best, pixels, outline, rows);
        }
    }

    // Bakes a size into the next band of rows, or marks it full when it no longer fits.
    void bake(Size& z, std::vector<uint8_t>& pixels, std::vector<uint8_t>& outline, int& rows) {
        int end = nextRow;
        if (nextRow >= kSide - 8 || !pack(pixels, z.px, nextRow, z.bake, end)) {
            z.state = Size::full;
            return;
        }
        grow(pixels, outline, kSide, nextRow, end, kOversampleX * z.bake.outline, z.bake.outline);
        z.state = Size::baked;
        nextRow = end;
        rows = end;
    }

    // Where the glyph of c was packed.
    static bool find(char32_t c, int& range, int& index) {
        for (int r = 0; r < 2; ++r) {
            const int i = static_cast<int>(c) - kRanges[r].first;
            if (i >= 0 && i < kRanges[r].count) {
                range = r;
                index = i;
                return true;
            }
        }
        for (int i = 0; i < kSymbolCount; ++i)
            if (kSymbols[i] == static_cast<int>(c)) {
                range = 2;
                index = i;
                return true;
            }
        return false;
    }

    // Where the glyph of c was packed; a character the atlas lacks becomes the replacement.
    static void findOrReplace(char32_t& c, int& range, int& index) {
        if (find(c, range, index)) return;
        c = kReplacement;
        find(c, range, index);
    }

    // Kerning between two characters, in pixels of a bake.
    float kern(const Bake& b, char32_t prev, char32_t c) const {
        if (!prev) return 0.0f;
        return static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(prev), static_cast<int>(c))) *
               b.scale;
    }

    // Packs the glyphs at `px` into rows [y, kSide) of `pixels`; false (and those rows cleared)
    // when they do not fit. On success `end` is the first row after the band and its padding.
    bool pack(std::vector<uint8_t>& pixels, float px, int y, Bake& bake, int& end) {
        bake.px = px;
        bake.outline = outlineFor(px);
        // Padding leaves room for the outline on both sides of every glyph.
        const int padding = 2 * kOversampleX * bake.outline + 2;
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, &pixels[static_cast<size_t>(y) * kSide], kSide, kSide - y, kSide, padding, nullptr))
            throw InputError("font packer could not start");
        stbtt_PackSetOversampling(&pc, kOversampleX, 1);
        stbtt_pack_range ranges[3];
        for (int r = 0; r < 3; ++r) {
            const int count = r < 2 ? kRanges[r].count : kSymbolCount;
            bake.chars[r].assign(static_cast<size_t>(count), stbtt_packedchar{});
            ranges[r] = stbtt_pack_range{};
            ranges[r].font_size = px;
            ranges[r].num_chars = count;
            ranges[r].chardata_for_range = bake.chars[r].data();
            if (r < 2)
                ranges[r].first_unicode_codepoint_in_range = kRanges[r].first;
            else
                ranges[r].array_of_unicode_codepoints = const_cast<int*>(kSymbols);
        }
        const int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges, 3);
        stbtt_PackEnd(&pc);
        if (!ok) {
            std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(y) * kSide, pixels.end(), 0);
            return false;
        }
        int bottom = 0;
        for (auto& range : bake.chars)
            for (stbtt_packedchar& ch : range) {
                bottom = std::max(bottom, static_cast<int>(ch.y1));
                ch.y0 = static_cast<unsigned short>(ch.y0 + y);
                ch.y1 = static_cast<unsigned short>(ch.y1 + y);
            }
        end = std::min(kSide, y + bottom + padding);
        bake.scale = stbtt_ScaleForPixelHeight(&info, px);
        return true;
    }
};

FontAtlas::FontAtlas(std::vector<uint8_t> ttf, float bakePixels) : impl_(std::make_unique<Impl>()) {
    impl_->ttf = std::move(ttf);
    const unsigned char* data = impl_->ttf.data();
    const int offset = impl_->ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, data, offset)) throw InputError("not a TrueType font");
    std::vector<float> sizes;
    for (float px : kLadder)
        if (px < bakePixels) sizes.push_back(px);
    if (bakePixels >= 1.0f) sizes.push_back(bakePixels);
    std::sort(sizes.rbegin(), sizes.rend());
    pixels_.assign(static_cast<size_t>(kSide) * kSide, 0);
    outline_.assign(pixels_.size(), 0);
    // Nothing is baked yet: the first text of each size bakes it.
    for (float px : sizes) impl_->sizes.push_back(Impl::Size{px, Impl::Size::unbaked, {}});
    if (impl_->sizes.empty()) throw InputError("no size to bake the font at");
    bake_ = impl_->sizes.front().px;
    impl_->none.px = bake_;
    for (int r = 0; r < 3; ++r)
        impl_->none.chars[r].assign(static_cast<size_t>(r < 2 ? kRanges[r].count : kSymbolCount), stbtt_packedchar{});
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, bake_);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale / bake_;
    descent_ = static_cast<float>(desc) * scale / bake_;
    lineHeight_ = static_cast<float>(asc - desc + gap) * scale / bake_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetCodepointBox(&impl_->info, 'H', &x0, &y0, &x1, &y1))
        capHeight_ = static_cast<float>(y1) * scale / bake_;
}

FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::fromFile(const std::string& path, float bakePixels) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(path + ": cannot read the font file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return std::make_unique<FontAtlas>(std::move(bytes), bakePixels);
    } catch (const InputError& e) {
        throw InputError(path + ": " + e.what());
    }
}

std::string FontAtlas::defaultFontPath() {
    namespace fs = std::filesystem;
    for (const char* p :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
          "/fonts/DejaVuSans-Bold.ttf", "/fonts/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

bool FontAtlas::covers(char32_t c) const {
    int r, i;
    return Impl::find(c, r, i);
}

std::vector<float> FontAtlas::ladder() const {
    std::vector<float> out;
    for (const Impl::Size& z : impl_->sizes) out.push_back(z.px);
    return out;
}

float FontAtlas::bakeFor(float size) const { return impl_->bakeFor(size, pixels_, outline_, rows_).px; }

void FontAtlas::limitBakes(int sizes) const {
    impl_->budget = sizes;
    impl_->deferred = false;
}

bool FontAtlas::deferred() const { return impl_->deferred; }

float FontAtlas::lineWidth(std::u32string_view line, float size) const {
    const Impl::Bake& b = impl_->bakeFor(size, pixels_, outline_, rows_);
    const float k = size / b.px;
    float w = 0.0f;
    char32_t prev = 0;
    for (char32_t c : line) {
        int r, i;
        Impl::findOrReplace(c, r, i);
        w += impl_->kern(b, prev, c) * k;
        w += b.chars[r][static_cast<size_t>(i)].xadvance * k;
        prev = c;
    }
    return w;
}

void FontAtlas::layoutLine(std::u32string_view line, float size, float x, float baseline,
                           std::vector<GlyphQuad>& out) const {
    const Impl::Bake& b = impl_->bakeFor(size, pixels_, outline_, rows_);
    const float k = size / b.px;
    const float m = static_cast<float>(b.outline);  // the outline margin, in baked pixels
    const float du = static_cast<float>(kOversampleX) * m / kSide, dv = m / kSide;
    float pen = 0.0f;  // in baked pixels from x
    char32_t prev = 0;
    for (char32_t c : line) {
        int r, i;
        Impl::findOrReplace(c, r, i);
        pen += impl_->kern(b, prev, c);
        float px = pen, py = 0.0f;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(b.chars[r].data(), kSide, kSide, i, &px, &py, &q, 0);
        if (q.x1 > q.x0 && q.y1 > q.y0) {
            // On whole pixels (the pen keeps its fractions, so the spacing stays even).
            const float x0 = std::round(x + (q.x0 - m) * k), y0 = std::round(baseline + (q.y0 - m) * k);
            out.push_back(GlyphQuad{x0, y0, x0 + (q.x1 - q.x0 + 2.0f * m) * k, y0 + (q.y1 - q.y0 + 2.0f * m) * k,
                                    q.s0 - du, q.t0 - dv, q.s1 + du, q.t1 + dv});
        }
        pen = px;
        prev = c;
    }
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= s.size()) {
                ok = false;
                break;
            }
            const auto nb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((nb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (nb & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace zy
