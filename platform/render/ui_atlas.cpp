// UI atlas: shelf packing (a picture goes on the first shelf tall and wide enough, else on a new
// shelf), the border copies, and the cover of each picture.
#include "platform/render/ui_atlas.h"

#include <algorithm>
#include <cmath>

namespace zy {

// Only alpha decides a cell: no texel above 0 makes it Empty, all at 255 make it Opaque, anything
// else stays Partial.
SpriteCover coverOf(const Bitmap& b) {
    SpriteCover c;
    c.width = b.width;
    c.height = b.height;
    // Cells are at least about 4 texels wide and at most 32 go across: 20 texels give 5 cells, 256
    // give 32 cells of 8, and 3 still give 1.
    c.cols = std::clamp(b.width / 4, 1, SpriteCover::kCells);
    c.rows = std::clamp(b.height / 4, 1, SpriteCover::kCells);
    c.cells.assign(static_cast<size_t>(c.cols) * static_cast<size_t>(c.rows), SpriteCover::Partial);
    // With no usable pixels every cell stays Partial, which leaves nothing out and claims nothing
    // opaque.
    if (b.width <= 0 || b.height <= 0 || b.rgba.size() < static_cast<size_t>(b.width) * b.height * 4) return c;
    constexpr int kReach = 2;  // texels beyond a cell's edge that filtering reads
    for (int row = 0; row < c.rows; ++row)
        for (int col = 0; col < c.cols; ++col) {
            // For a width of 100 there are 25 columns; column 3 covers texels 12 to 15 and is
            // judged over 10 to 17.
            const int x0 = std::max(0, col * b.width / c.cols - kReach);
            const int x1 = std::min(b.width, (col + 1) * b.width / c.cols + kReach);
            const int y0 = std::max(0, row * b.height / c.rows - kReach);
            const int y1 = std::min(b.height, (row + 1) * b.height / c.rows + kReach);
            bool any = false, all = true;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint8_t a = b.at(x, y)[3];
                    any = any || a > 0;
                    all = all && a == 255;
                }
            c.cells[static_cast<size_t>(row) * static_cast<size_t>(c.cols) + static_cast<size_t>(col)] =
                !any ? SpriteCover::Empty : (all ? SpriteCover::Opaque : SpriteCover::Partial);
        }
    return c;
}

void piecesOf(const UiQuad& q, const SpriteCover& c, std::vector<UiPiece>& out) {
    const bool opaqueColour = q.color.a >= 1.0f;
    const float du = q.u1 - q.u0, dv = q.v1 - q.v0;
    const float sw = std::abs(q.x1 - q.x0), sh = std::abs(q.y1 - q.y0);
    // Either axis is enough: a whole picture 64 texels wide counts as minified below 32 pixels on
    // screen.
    const bool minified = sw < 0.5f * du * static_cast<float>(c.width) || sh < 0.5f * dv * static_cast<float>(c.height);
    // An empty or reversed picture range must leave here too, since the code below divides by du
    // and dv and needs rising edges.
    if (c.cells.empty() || du <= 0.0f || dv <= 0.0f || minified) {
        out.push_back(UiPiece{q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, false});
        return;
    }
    // Cell edges inside the quad's part of the picture.
    auto edges = [](float lo, float hi, int n, std::vector<float>& e) {
        e.clear();
        e.push_back(lo);
        for (int i = 1; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            // Strict comparison keeps out zero-width strips. From 0.25 to 0.8 with 4 cells the
            // edges are 0.25, 0.5, 0.75 and 0.8.
            if (t > lo && t < hi) e.push_back(t);
        }
        e.push_back(hi);
    };
    std::vector<float> us, vs;
    edges(q.u0, q.u1, c.cols, us);
    edges(q.v0, q.v1, c.rows, vs);
    // Called with the middle of a strip, where rounding cannot tip the result into the
    // neighbouring cell as it could on an edge.
    auto cellOf = [](float t, int n) { return std::clamp(static_cast<int>(t * static_cast<float>(n)), 0, n - 1); };
    auto xAt = [&](float u) { return q.x0 + (u - q.u0) / du * (q.x1 - q.x0); };
    auto yAt = [&](float v) { return q.y0 + (v - q.v0) / dv * (q.y1 - q.y0); };
    struct Run {
        float u0, u1;
        bool opaque;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs, previous;
    float rowStart = vs[0];
    // Emits the pending rows as one band from rowStart, so it must run before previous is
    // overwritten.
    auto flush = [&](float rowEnd) {
        for (const Run& r : previous)
            out.push_back(
                UiPiece{xAt(r.u0), yAt(rowStart), xAt(r.u1), yAt(rowEnd), r.u0, rowStart, r.u1, rowEnd, r.opaque});
        rowStart = rowEnd;
    };
    for (size_t j = 0; j + 1 < vs.size(); ++j) {
        const int row = cellOf(0.5f * (vs[j] + vs[j + 1]), c.rows);
        runs.clear();
        for (size_t i = 0; i + 1 < us.size(); ++i) {
            const SpriteCover::Cell cell = c.at(cellOf(0.5f * (us[i] + us[i + 1]), c.cols), row);
            if (cell == SpriteCover::Empty) continue;
            const bool opaque = cell == SpriteCover::Opaque && opaqueColour;
            // Exact float comparison works because both values are copies of the same entry in us.
            // A skipped empty cell leaves a gap, which ends the run.
            if (!runs.empty() && runs.back().u1 == us[i] && runs.back().opaque == opaque)
                runs.back().u1 = us[i + 1];
            else
                runs.push_back(Run{us[i], us[i + 1], opaque});
        }
        // A wholly empty row has no runs; it closes the band above, and its own flush emits
        // nothing but still moves rowStart past it.
        if (j > 0 && runs != previous) flush(vs[j]);
        previous = runs;
    }
    // The last band has no differing row after it to flush it.
    flush(vs.back());
}

const UiAtlas::Place* UiAtlas::find(const void* key) const {
    auto it = places_.find(key);
    return it == places_.end() ? nullptr : &it->second;
}

// Pointers and references from find and add end here. The shelf position is reset too, since it
// refers to pages that are gone.
void UiAtlas::clear() {
    places_.clear();
    pages_.clear();
    shelves_.clear();
    nextY_ = 0;
    sharedPage_ = -1;
}

// A key already placed returns its old place and the bitmap is ignored, so a changed picture under
// the same key needs clear() first.
const UiAtlas::Place& UiAtlas::add(const void* key, const Bitmap& b) {
    if (const Place* p = find(key)) return *p;
    const int w = std::max(b.width, 1) + 2 * kBorder, h = std::max(b.height, 1) + 2 * kBorder;
    int page = -1, x = 0, y = 0;
    // The border counts: a side of 1016 texels still fits a shared page, 1017 does not. The
    // separate page does not become sharedPage_, so shelf packing carries on where it was.
    if (w > kPageSide || h > kPageSide) {
        pages_.push_back(Page{std::max(w, h), {}, true});
        page = static_cast<int>(pages_.size()) - 1;
        pages_[static_cast<size_t>(page)].rgba.assign(static_cast<size_t>(pages_.back().side) * pages_.back().side * 4,
                                                      0);
    } else {
        // The height limit keeps low pictures from wasting tall shelves: with h at 48, shelves
        // from 48 to 80 are accepted.
        for (Shelf& s : shelves_)
            if (s.height >= h && s.height <= h * 3 / 2 + 8 && kPageSide - s.x >= w) {
                page = s.page;
                x = s.x;
                y = s.y;
                s.x += w;
                break;
            }
        if (page < 0) {
            // Shelves of earlier shared pages stay listed, so their free width can still be filled
            // after a new page starts.
            if (sharedPage_ < 0 || nextY_ + h > kPageSide) {
                pages_.push_back(
                    Page{kPageSide, std::vector<uint8_t>(static_cast<size_t>(kPageSide) * kPageSide * 4, 0), true});
                sharedPage_ = static_cast<int>(pages_.size()) - 1;
                nextY_ = 0;
            }
            page = sharedPage_;
            y = nextY_;
            nextY_ += h;
            shelves_.push_back(Shelf{page, y, h, w});
        }
    }
    // Taken only after any push_back, which could move the pages and leave the reference dangling.
    Page& pg = pages_[static_cast<size_t>(page)];
    pg.changed = true;
    // The picture premultiplied, its edge texels repeated into the border.
    const int bw = std::max(b.width, 1), bh = std::max(b.height, 1);
    const bool empty = b.width <= 0 || b.height <= 0 || b.rgba.size() < static_cast<size_t>(bw) * bh * 4;
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
            uint8_t* d = &pg.rgba[(static_cast<size_t>(y + ty) * pg.side + static_cast<size_t>(x + tx)) * 4];
            if (empty) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            // Clamping the source position is what fills the border with the nearest edge texel.
            const uint8_t* s = b.at(std::clamp(tx - kBorder, 0, bw - 1), std::clamp(ty - kBorder, 0, bh - 1));
            // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255, so 100. Colour
            // under zero alpha becomes 0 and cannot bleed in when filtered.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * s[3] + 127) / 255);
            d[3] = s[3];
        }
    Place p;
    p.page = page;
    const float side = static_cast<float>(pg.side);
    // The border is left out of the range: a picture 100 texels wide at x 0 of a shared page spans
    // 4/1024 to 104/1024.
    p.u0 = static_cast<float>(x + kBorder) / side;
    p.v0 = static_cast<float>(y + kBorder) / side;
    p.u1 = static_cast<float>(x + kBorder + bw) / side;
    p.v1 = static_cast<float>(y + kBorder + bh) / side;
    p.cover = coverOf(b);
    // Growth of an unordered_map does not move its elements, so the returned reference survives
    // later additions.
    return places_.emplace(key, std::move(p)).first->second;
}

}  // namespace zy
