// Font atlas: baking with stb_truetype's packer (2 × 1 oversampling for smooth horizontal
// placement), layout with its packed quads and kerning.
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
// signs, star, heart, play-style triangles.
constexpr int kSymbols[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x20BA,
                            0x2190, 0x2191, 0x2192, 0x2193, 0x25B2, 0x25B6, 0x25BC, 0x25C0, 0x2605, 0x2665};
constexpr int kSymbolCount = static_cast<int>(sizeof(kSymbols) / sizeof(kSymbols[0]));
constexpr char32_t kReplacement = U'?';

}  // namespace

struct FontAtlas::Impl {
    std::vector<uint8_t> ttf;
    stbtt_fontinfo info{};
    std::vector<stbtt_packedchar> chars[3];  // the two ranges, then the symbols
    float scale = 1.0f;                      // font units to baked pixels

    // Where the glyph of c was packed.
    bool find(char32_t c, int& range, int& index) const {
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
    void findOrReplace(char32_t& c, int& range, int& index) const {
        if (find(c, range, index)) return;
        c = kReplacement;
        find(c, range, index);
    }

    // Kerning between two characters, in baked pixels.
    float kern(char32_t prev, char32_t c) const {
        if (!prev) return 0.0f;
        return static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(prev), static_cast<int>(c))) *
               scale;
    }
};

FontAtlas::FontAtlas(std::vector<uint8_t> ttf, float bakePixels) : impl_(std::make_unique<Impl>()) {
    impl_->ttf = std::move(ttf);
    const unsigned char* data = impl_->ttf.data();
    const int offset = impl_->ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, data, offset)) throw InputError("not a TrueType font");
    pixels_.assign(static_cast<size_t>(kSide) * kSide, 0);
    for (float px = bakePixels; px >= 8.0f; px -= 4.0f) {
        stbtt_pack_context pc;
        // Padding leaves room for the outline around every glyph (twice as wide across: the
        // glyphs are oversampled 2 × 1).
        if (!stbtt_PackBegin(&pc, pixels_.data(), kSide, kSide, 0, 4 * kOutline + 2, nullptr))
            throw InputError("font packer could not start");
        stbtt_PackSetOversampling(&pc, kOversampleX, 1);
        stbtt_pack_range ranges[3];
        for (int r = 0; r < 3; ++r) {
            const int count = r < 2 ? kRanges[r].count : kSymbolCount;
            impl_->chars[r].assign(static_cast<size_t>(count), stbtt_packedchar{});
            ranges[r] = stbtt_pack_range{};
            ranges[r].font_size = px;
            ranges[r].num_chars = count;
            ranges[r].chardata_for_range = impl_->chars[r].data();
            if (r < 2)
                ranges[r].first_unicode_codepoint_in_range = kRanges[r].first;
            else
                ranges[r].array_of_unicode_codepoints = const_cast<int*>(kSymbols);
        }
        const int ok = stbtt_PackFontRanges(&pc, data, 0, ranges, 3);
        stbtt_PackEnd(&pc);
        if (ok) {
            bake_ = px;
            break;
        }
        std::fill(pixels_.begin(), pixels_.end(), 0);
    }
    if (bake_ == 0.0f) throw InputError("the font's glyphs do not fit the atlas");
    // The outline channel: coverage grown by kOutline (2 × kOutline across), a separable maximum.
    std::vector<uint8_t> across(pixels_.size(), 0);
    const int rx = 2 * kOutline, ry = kOutline;
    for (int y = 0; y < kSide; ++y) {
        const uint8_t* row = &pixels_[static_cast<size_t>(y) * kSide];
        uint8_t* out = &across[static_cast<size_t>(y) * kSide];
        for (int x = 0; x < kSide; ++x) {
            uint8_t m = 0;
            for (int d = std::max(0, x - rx); d <= std::min(kSide - 1, x + rx); ++d) m = std::max(m, row[d]);
            out[x] = m;
        }
    }
    outline_.assign(pixels_.size(), 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t m = 0;
            for (int d = std::max(0, y - ry); d <= std::min(kSide - 1, y + ry); ++d)
                m = std::max(m, across[static_cast<size_t>(d) * kSide + static_cast<size_t>(x)]);
            outline_[static_cast<size_t>(y) * kSide + static_cast<size_t>(x)] = m;
        }
    impl_->scale = stbtt_ScaleForPixelHeight(&impl_->info, bake_);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * impl_->scale / bake_;
    descent_ = static_cast<float>(desc) * impl_->scale / bake_;
    lineHeight_ = static_cast<float>(asc - desc + gap) * impl_->scale / bake_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetCodepointBox(&impl_->info, 'H', &x0, &y0, &x1, &y1))
        capHeight_ = static_cast<float>(y1) * impl_->scale / bake_;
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
    return impl_->find(c, r, i);
}

float FontAtlas::lineWidth(std::u32string_view line, float size) const {
    float w = 0.0f;
    const float k = size / bake_;
    char32_t prev = 0;
    for (char32_t c : line) {
        int r, i;
        impl_->findOrReplace(c, r, i);
        w += impl_->kern(prev, c) * k;
        w += impl_->chars[r][static_cast<size_t>(i)].xadvance * k;
        prev = c;
    }
    return w;
}

void FontAtlas::layoutLine(std::u32string_view line, float size, float x, float baseline,
                           std::vector<GlyphQuad>& out) const {
    const float k = size / bake_;
    float pen = 0.0f;  // in baked pixels from x
    char32_t prev = 0;
    for (char32_t c : line) {
        int r, i;
        impl_->findOrReplace(c, r, i);
        pen += impl_->kern(prev, c);
        float px = pen, py = 0.0f;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(impl_->chars[r].data(), kSide, kSide, i, &px, &py, &q, 0);
        if (q.x1 > q.x0 && q.y1 > q.y0) {
            const float m = static_cast<float>(kOutline);  // the outline margin, in baked pixels
            const float du = 2.0f * m / kSide, dv = m / kSide;
            out.push_back(GlyphQuad{x + (q.x0 - m) * k, baseline + (q.y0 - m) * k, x + (q.x1 + m) * k,
                                    baseline + (q.y1 + m) * k, q.s0 - du, q.t0 - dv, q.s1 + du, q.t1 + dv});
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
