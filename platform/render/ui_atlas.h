// UI atlas: the pictures of the UI's sprites packed into a few large pages, so the whole UI is
// drawn from one font texture and (usually) one page without switching textures; and, for each
// sprite, a coarse map of where its picture is empty, fully opaque or in between, so a quad can be
// drawn as pieces: nothing over the empty corners of a round control, no blending over its opaque
// middle. Pure: no GL; the renderer uploads the pages.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/sprite_raster.h"
#include "platform/ui/ui_quad.h"

namespace zy {

// Where a sprite's picture is empty, opaque or in between, cell by cell (row 0 at the top).
struct SpriteCover {
    enum Cell : uint8_t { Empty, Opaque, Partial };
    static constexpr int kCells = 32;  // across and down (fewer for a smaller picture)
    int cols = 0, rows = 0;
    int width = 0, height = 0;  // of the picture, in texels
    std::vector<uint8_t> cells;
    Cell at(int col, int row) const {
        return static_cast<Cell>(
            cells[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)]);
    }
};

// Judges each cell over its texels and the two beyond its edges (what linear filtering reads).
SpriteCover coverOf(const Bitmap& straightRgba);

// A piece of a UI quad: where on screen, where in the picture, and whether it may be drawn
// without blending.
struct UiPiece {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;  // in the sprite's own picture (0..1)
    bool opaque;
};

// The pieces of a sprite quad by its cover: empty cells left out, opaque cells marked opaque
// when the quad's colour is too (alpha 1), the rest as they are; runs of equal cells merged, and
// rows of equal runs. A picture drawn smaller than half its size comes out as one piece (its
// filtering reads further than the cover looks).
void piecesOf(const UiQuad& q, const SpriteCover& cover, std::vector<UiPiece>& out);

// Pages of sprite pictures. Each picture is kept with a border of its own edge texels repeated, so
// filtering at its edge never reads a neighbour.
class UiAtlas {
public:
    static constexpr int kPageSide = 1024;
    static constexpr int kBorder = 4;
    struct Place {
        int page = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // of the picture within its page
        SpriteCover cover;
    };
    struct Page {
        int side = kPageSide;
        std::vector<uint8_t> rgba;  // premultiplied, row 0 at the top
        bool changed = true;        // since the renderer last uploaded it
    };

    // Places a sprite's picture (straight alpha, as the rasteriser makes it). A picture too big
    // for a page gets a page of its own.
    const Place& add(const void* key, const Bitmap& straightRgba);
    const Place* find(const void* key) const;
    std::vector<Page>& pages() { return pages_; }
    void clear();

private:
    struct Shelf {
        int page, y, height, x;
    };
    std::unordered_map<const void*, Place> places_;
    std::vector<Page> pages_;
    std::vector<Shelf> shelves_;
    int nextY_ = 0;  // on the last shared page
    int sharedPage_ = -1;
};

}  // namespace zy
