// Broad phase: membership, the cell size and the filing of proxies in cells.
#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <cmath>

namespace zy::phys {

namespace {

// Sorts proxies by place so that near ones can be found, either in a hashed grid of cells, with
// boxes that span too many cells in a separate large list, or as items sorted along one axis. add
// and remove change the membership, and prepare then files the moved proxies, while prepareSweep
// sorts all of them and lets the grid go stale. After a sweep, rebuildGrid has to come before
// prepare. A filed proxy remembers its cells, so it can be taken out after its box has changed.
// finish clears the moved marks once the step has used them.
constexpr int32_t kCellRange = 1 << 20;  // cells -2^20 .. 2^20 - 1 per axis; farther ones are clamped
// The test is on hi - lo: cells 0 to 3 along an axis are still small, 0 to 4 are large.
constexpr int32_t kLargeSpan = 4;        // a proxy over more cells than this along an axis is large

// Clamps before the cast, because converting a float outside the int range is undefined. An
// infinite bound therefore still gets a cell.
int32_t cellOf(float v, float inv) {
    const float c = std::floor(v * inv);
    if (!(c > -kCellRange)) return -kCellRange + 1;  // also not a number
    if (c >= kCellRange - 1) return kCellRange - 1;
    return static_cast<int32_t>(c);
}

// The cells a box covers along each axis; true when it spans too many to be filed in them (large).
bool cellsOf(const Aabb& box, float inv, int32_t lo[3], int32_t hi[3]) {
    bool large = false;
    for (int i = 0; i < 3; ++i) {
        lo[i] = cellOf(box.lo[i], inv);
        hi[i] = cellOf(box.hi[i], inv);
        if (hi[i] - lo[i] >= kLargeSpan) large = true;
    }
    return large;
}

}  // namespace

// Shifted by kCellRange, each coordinate lies in 1 to 2^21 - 1 and fills its own 21 bits, so
// different cells have different keys. Cell (0, 0, 0) gives 2^62 + 2^41 + 2^20.
uint64_t BroadPhase::cellKey(int32_t x, int32_t y, int32_t z) {
    // Never 0: x + kCellRange is at least 1.
    return static_cast<uint64_t>(x + kCellRange) << 42 | static_cast<uint64_t>(y + kCellRange) << 21 |
           static_cast<uint64_t>(z + kCellRange);
}

void BroadPhase::add(int32_t slot) {
    Proxy& p = proxy(slot);
    if (p.listed) return;
    p.listed = true;
    itemsCurrent_ = false;
    p.all = static_cast<int32_t>(all_.size());
    all_.push_back(slot);
    // The proxy is only listed here; being marked as moved gets it filed by the next prepare.
    markMoved(slot);
}

void BroadPhase::remove(int32_t slot) {
    Proxy& p = proxy(slot);
    if (!p.listed) return;
    // After a sweep the recorded cells may be stale, and rebuildGrid empties them all at once, so
    // dropping the flag is enough.
    if (gridCurrent_)
        unfile(slot);
    else
        p.filed = false;
    p.listed = false;
    itemsCurrent_ = false;
    // The last slot fills the gap, so removal takes constant time but changes the order of all_.
    // p.all is reset at the end because the removed slot may itself be the last.
    const int32_t last = all_.back();
    all_[static_cast<size_t>(p.all)] = last;
    proxies_[static_cast<size_t>(last)].all = p.all;
    all_.pop_back();
    p.all = -1;
}

void BroadPhase::chooseCellSize() {
    // Four times the median of the proxies' largest sides: a typical proxy covers one or two
    // cells along each axis, with a few neighbours in each.
    std::vector<float> sides;
    sides.reserve(all_.size());
    for (int32_t s : all_) {
        const Aabb& b = proxies_[static_cast<size_t>(s)].box;
        const Vec3 d = b.hi - b.lo;
        const float side = std::max({d.x, d.y, d.z});
        // Points, empty boxes and infinite ones say nothing about a typical size and are left out.
        if (side > 0.0f && std::isfinite(side)) sides.push_back(side);
    }
    float cell = 4.0f;
    if (!sides.empty()) {
        // Largest sides of 1, 2 and 50 have the median 2 and give cells of 8; the one huge box has
        // no influence.
        std::nth_element(sides.begin(), sides.begin() + static_cast<std::ptrdiff_t>(sides.size() / 2), sides.end());
        cell = std::clamp(4.0f * sides[sides.size() / 2], 1e-2f, 1e4f);
    }
    // Recorded even when the size stays the same, so prepare does not choose again at every step.
    sizedFor_ = all_.size();
    if (cell == cell_) return;
    // Filed again at the new size.
    for (int32_t s : all_) unfile(s);
    // All proxies are out of the grid by now. A key does not tell the cell size, so old and new
    // filings would otherwise mix in the same cells.
    cell_ = cell;
    inv_ = 1.0f / cell;
    for (int32_t s : all_) file(s);
}

// Finds the cell for a key or makes one. A reused cell is already empty, because leaveCell frees a
// cell only when its last member has gone.
int32_t BroadPhase::cellFor(uint64_t key) {
    int32_t ci = cellIndex_.find(key);
    if (ci != PairMap::kNone) return ci;
    if (!freeCells_.empty()) {
        ci = freeCells_.back();
        freeCells_.pop_back();
    } else {
        ci = static_cast<int32_t>(cells_.size());
        cells_.emplace_back();
    }
    cellIndex_.set(key, ci);
    return ci;
}

void BroadPhase::leaveCell(int32_t ci, uint64_t key, int32_t slot) {
    SlotList<6>& members = cells_[static_cast<size_t>(ci)];
    members.erase(slot);
    if (members.size() == 0) {
        cellIndex_.erase(key);
        freeCells_.push_back(ci);
    }
}

void BroadPhase::refile(int32_t slot) {
    Proxy& p = proxies_[static_cast<size_t>(slot)];
    int32_t lo[3], hi[3];
    const bool large = cellsOf(p.box, inv_, lo, hi);
    const bool empty = !(p.box.lo.x <= p.box.hi.x && p.box.lo.y <= p.box.hi.y && p.box.lo.z <= p.box.hi.z);
    // Large proxies live in a list and have no cells to compare, so they are filed afresh. An
    // empty box ends up unfiled, since file returns early for it.
    if (!p.filed || p.large || large || empty) {
        unfile(slot);
        file(slot);
        return;
    }
    // A small proxy that stays small: only the cells it enters and leaves change.
    const int32_t olo[3] = {p.lo[0], p.lo[1], p.lo[2]}, ohi[3] = {p.hi[0], p.hi[1], p.hi[2]};
    // Copied because p.cells is overwritten below while the old indices are still needed.
    int32_t ocells[8];
    const uint8_t ocount = p.cellCount;
    for (int i = 0; i < ocount; ++i) ocells[i] = p.cells[i];
    const int32_t ony = ohi[1] - olo[1] + 1, onz = ohi[2] - olo[2] + 1;
    auto inOld = [&](int32_t x, int32_t y, int32_t z) {
        return x >= olo[0] && x <= ohi[0] && y >= olo[1] && y <= ohi[1] && z >= olo[2] && z <= ohi[2];
    };
    auto inNew = [&](int32_t x, int32_t y, int32_t z) {
        return x >= lo[0] && x <= hi[0] && y >= lo[1] && y <= hi[1] && z >= lo[2] && z <= hi[2];
    };
    const int64_t count = static_cast<int64_t>(hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
    // Up to 8 cells are remembered by index. A span of 2 x 2 x 2 fits; 3 x 2 x 2 makes 12 and
    // stores 0, which means that cells are looked up by key.
    p.cellCount = count <= 8 ? static_cast<uint8_t>(count) : 0;
    int k = 0;
    for (int32_t x = lo[0]; x <= hi[0]; ++x)
        for (int32_t y = lo[1]; y <= hi[1]; ++y)
            for (int32_t z = lo[2]; z <= hi[2]; ++z, ++k) {
                int32_t ci;
                if (inOld(x, y, z)) {
                    // Indices follow the x, y, z order of the loops: in an old range of 0 to 1 on
                    // each axis, cell (1, 0, 1) is entry (1 x 2 + 0) x 2 + 1 = 5. The cell still
                    // holds this slot, so it cannot have been freed.
                    ci = ocount ? ocells[((x - olo[0]) * ony + (y - olo[1])) * onz + (z - olo[2])]
                                : cellIndex_.find(cellKey(x, y, z));
                } else {
                    ci = cellFor(cellKey(x, y, z));
                    cells_[static_cast<size_t>(ci)].push_back(slot);
                }
                if (p.cellCount) p.cells[k] = ci;
            }
    int ok = 0;
    for (int32_t x = olo[0]; x <= ohi[0]; ++x)
        for (int32_t y = olo[1]; y <= ohi[1]; ++y)
            for (int32_t z = olo[2]; z <= ohi[2]; ++z, ++ok) {
                if (inNew(x, y, z)) continue;
                const uint64_t key = cellKey(x, y, z);
                const int32_t ci = ocount ? ocells[ok] : cellIndex_.find(key);
                if (ci != PairMap::kNone) leaveCell(ci, key, slot);
            }
    for (int i = 0; i < 3; ++i) {
        p.lo[i] = lo[i];
        p.hi[i] = hi[i];
    }
}

void BroadPhase::file(int32_t slot) {
    Proxy& p = proxies_[static_cast<size_t>(slot)];
    // A box with a NaN bound fails this test too and stays out of the grid.
    if (!(p.box.lo.x <= p.box.hi.x && p.box.lo.y <= p.box.hi.y && p.box.lo.z <= p.box.hi.z)) return;  // empty
    int32_t lo[3], hi[3];
    const bool large = cellsOf(p.box, inv_, lo, hi);
    p.filed = true;
    p.large = large;
    for (int i = 0; i < 3; ++i) {
        p.lo[i] = lo[i];
        p.hi[i] = hi[i];
    }
    if (large) {
        p.largeIndex = static_cast<int32_t>(large_.size());
        large_.push_back(slot);
        return;
    }
    const int64_t count = static_cast<int64_t>(hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
    p.cellCount = count <= 8 ? static_cast<uint8_t>(count) : 0;
    int k = 0;
    for (int32_t x = lo[0]; x <= hi[0]; ++x)
        for (int32_t y = lo[1]; y <= hi[1]; ++y)
            for (int32_t z = lo[2]; z <= hi[2]; ++z, ++k) {
                const int32_t ci = cellFor(cellKey(x, y, z));
                cells_[static_cast<size_t>(ci)].push_back(slot);
                if (p.cellCount) p.cells[k] = ci;
            }
}

// Walks the stored range and not the box, which may have changed since filing; using the box would
// leave the slot behind in old cells.
void BroadPhase::unfile(int32_t slot) {
    Proxy& p = proxies_[static_cast<size_t>(slot)];
    if (!p.filed) return;
    p.filed = false;
    if (p.large) {
        const int32_t last = large_.back();
        large_[static_cast<size_t>(p.largeIndex)] = last;
        proxies_[static_cast<size_t>(last)].largeIndex = p.largeIndex;
        large_.pop_back();
        p.largeIndex = -1;
        return;
    }
    int k = 0;
    for (int32_t x = p.lo[0]; x <= p.hi[0]; ++x)
        for (int32_t y = p.lo[1]; y <= p.hi[1]; ++y)
            for (int32_t z = p.lo[2]; z <= p.hi[2]; ++z, ++k) {
                const uint64_t key = cellKey(x, y, z);
                const int32_t ci = p.cellCount ? p.cells[k] : cellIndex_.find(key);
                if (ci != PairMap::kNone) leaveCell(ci, key, slot);
            }
}

void BroadPhase::prepare() {
    // Chosen again once the count has more than doubled or fallen below half. With sizedFor_ at
    // 100 that happens at 201 or at 49.
    if (cell_ == 0.0f || all_.size() > 2 * sizedFor_ || 2 * all_.size() < sizedFor_) chooseCellSize();
    for (int32_t s : moved_) {
        Proxy& p = proxies_[static_cast<size_t>(s)];
        // A slot removed after it was marked is still in moved_.
        if (!p.listed) continue;
        // Still in the same cells: nothing to move.
        if (p.filed && !p.large) {
            bool same = true;
            for (int i = 0; i < 3 && same; ++i)
                same = cellOf(p.box.lo[i], inv_) == p.lo[i] && cellOf(p.box.hi[i], inv_) == p.hi[i];
            if (same) continue;
        }
        refile(s);
    }
    // Sorted as a copy, because each largeIndex points into large_ and its order must stay.
    largeByX_ = large_;
    std::sort(largeByX_.begin(), largeByX_.end(), [&](int32_t a, int32_t b) {
        const Proxy &p = proxies_[static_cast<size_t>(a)], &q = proxies_[static_cast<size_t>(b)];
        return p.box.lo.x < q.box.lo.x || (p.box.lo.x == q.box.lo.x && p.serial < q.serial);
    });
    largeWidth_ = 0.0f;
    bool largeMoved = false;
    for (int32_t t : large_) {
        const Proxy& q = proxies_[static_cast<size_t>(t)];
        // The greatest width bounds how far left an overlapping large box can start: with width
        // 10, one that reaches x = 50 starts at 40 or later.
        largeWidth_ = std::max(largeWidth_, q.box.hi.x - q.box.lo.x);
        largeMoved = largeMoved || q.moved;
    }
    still_.clear();
    // The small proxies at rest are gathered only when a large one moved; otherwise still_ stays
    // empty and the pass over all_ is saved.
    if (largeMoved)
        for (int32_t t : all_) {
            const Proxy& q = proxies_[static_cast<size_t>(t)];
            if (q.filed && !q.large && !q.moved) still_.push_back(t);
        }
}

void BroadPhase::prepareSweep() {
    gridCurrent_ = false;  // the cells are not kept while sweeping
    // The axis along which the centres spread most.
    Vec3 sum(0.0f), sum2(0.0f);
    size_t count = 0;
    for (int32_t s : all_) {
        const Aabb& b = proxies_[static_cast<size_t>(s)].box;
        if (!(b.lo.x <= b.hi.x && b.lo.y <= b.hi.y && b.lo.z <= b.hi.z)) continue;
        const Vec3 c = 0.5f * (b.lo + b.hi);
        if (!(std::fabs(c.x) < 1e30f && std::fabs(c.y) < 1e30f && std::fabs(c.z) < 1e30f)) continue;
        sum += c;
        sum2 += c * c;
        ++count;
    }
    int axis = axis_;
    if (count > 1) {
        const Vec3 mean = sum / static_cast<float>(count);
        // Variance as the mean of squares less the square of the mean: centres at 0 and 4 give 8 -
        // 4 = 4. With fewer than two usable boxes the previous axis stays.
        const Vec3 spread = sum2 / static_cast<float>(count) - mean * mean;
        axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    }
    // While members and axis are unchanged, the items keep their last sorted order, and that is
    // what makes the insertion sort cheap.
    if (!itemsCurrent_ || axis != axis_) {
        items_.clear();
        for (int32_t s : all_) items_.push_back(Item{0, 0, 0, 0, 0, 0, s});
        itemsCurrent_ = true;
    }
    axis_ = axis;
    const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
    for (Item& it : items_) {
        const Aabb& b = proxies_[static_cast<size_t>(it.slot)].box;
        it.lo = b.lo[axis];
        it.hi = b.hi[axis];
        it.lo1 = b.lo[a1];
        it.hi1 = b.hi[a1];
        it.lo2 = b.lo[a2];
        it.hi2 = b.hi[a2];
    }
    // Insertion sort: nearly sorted input (coherent motion) costs one pass. Heavy disorder (a
    // first pass, a new axis, a mass teleport) falls back to a full sort; the key (lo, serial)
    // is unique, so both give the same order.
    auto less = [&](const Item& x, const Item& y) {
        return x.lo < y.lo || (x.lo == y.lo && proxies_[static_cast<size_t>(x.slot)].serial <
                                                   proxies_[static_cast<size_t>(y.slot)].serial);
    };
    // Counts single shifts over the whole pass: 100 items allow 656 before the full sort takes
    // over.
    size_t budget = items_.size() * 4 + 256;
    for (size_t i = 1; i < items_.size(); ++i) {
        const Item x = items_[i];
        size_t j = i;
        while (j > 0 && less(x, items_[j - 1])) {
            items_[j] = items_[j - 1];
            --j;
            if (--budget == 0) break;
        }
        // Put down even when the budget has run out in mid-shift. Without this the full sort would
        // see one item twice and x not at all.
        items_[j] = x;
        if (budget == 0) {
            std::sort(items_.begin(), items_.end(), less);
            break;
        }
    }
}

void BroadPhase::rebuildGrid() {
    cellIndex_.clear();
    cells_.clear();
    freeCells_.clear();
    large_.clear();
    // Cleared before cells are chosen again: chooseCellSize unfiles every proxy first, and a proxy
    // still marked as filed would reach into the cells just emptied.
    for (int32_t s : all_) proxies_[static_cast<size_t>(s)].filed = false;
    cell_ = 0.0f;  // chosen again, and everything filed
    gridCurrent_ = true;
}

// Belongs after the work that reads the marks, since prepare relies on both moved_ and the moved
// flags.
void BroadPhase::finish() {
    for (int32_t s : moved_) proxies_[static_cast<size_t>(s)].moved = false;
    moved_.clear();
}

}  // namespace zy::phys
