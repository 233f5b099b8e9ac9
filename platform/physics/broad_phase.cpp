// Broad phase: membership, the cell size and the filing of proxies in cells.
#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <cmath>

namespace zy::phys {

namespace {

constexpr int32_t kCellRange = 1 << 20;  // cells -2^20 .. 2^20 - 1 per axis; farther ones are clamped
constexpr int32_t kLargeSpan = 4;        // a proxy over more cells than this along an axis is large

int32_t cellOf(float v, float inv) {
    const float c = std::floor(v * inv);
    if (!(c > -kCellRange)) return -kCellRange + 1;  // also not a number
    if (c >= kCellRange - 1) return kCellRange - 1;
    return static_cast<int32_t>(c);
}

}  // namespace

uint64_t BroadPhase::cellKey(int32_t x, int32_t y, int32_t z) {
    // Never 0: x + kCellRange is at least 1.
    return static_cast<uint64_t>(x + kCellRange) << 42 | static_cast<uint64_t>(y + kCellRange) << 21 |
           static_cast<uint64_t>(z + kCellRange);
}

void BroadPhase::add(int32_t slot) {
    Proxy& p = proxy(slot);
    if (p.listed) return;
    p.listed = true;
    p.all = static_cast<int32_t>(all_.size());
    all_.push_back(slot);
    markMoved(slot);
}

void BroadPhase::remove(int32_t slot) {
    Proxy& p = proxy(slot);
    if (!p.listed) return;
    unfile(slot);
    p.listed = false;
    const int32_t last = all_.back();
    all_[static_cast<size_t>(p.all)] = last;
    proxies_[static_cast<size_t>(last)].all = p.all;
    all_.pop_back();
    p.all = -1;
}

void BroadPhase::chooseCellSize() {
    // Twice the median of the proxies' largest sides: a typical proxy covers one or two cells
    // along each axis.
    std::vector<float> sides;
    sides.reserve(all_.size());
    for (int32_t s : all_) {
        const Aabb& b = proxies_[static_cast<size_t>(s)].box;
        const Vec3 d = b.hi - b.lo;
        const float side = std::max({d.x, d.y, d.z});
        if (side > 0.0f && std::isfinite(side)) sides.push_back(side);
    }
    float cell = 4.0f;
    if (!sides.empty()) {
        std::nth_element(sides.begin(), sides.begin() + static_cast<std::ptrdiff_t>(sides.size() / 2), sides.end());
        cell = std::clamp(2.0f * sides[sides.size() / 2], 1e-2f, 1e4f);
    }
    sizedFor_ = all_.size();
    if (cell == cell_) return;
    // Filed again at the new size.
    for (int32_t s : all_) unfile(s);
    cell_ = cell;
    inv_ = 1.0f / cell;
    for (int32_t s : all_) file(s);
}

void BroadPhase::file(int32_t slot) {
    Proxy& p = proxies_[static_cast<size_t>(slot)];
    if (!(p.box.lo.x <= p.box.hi.x && p.box.lo.y <= p.box.hi.y && p.box.lo.z <= p.box.hi.z)) return;  // empty
    int32_t lo[3], hi[3];
    bool large = false;
    for (int i = 0; i < 3; ++i) {
        lo[i] = cellOf(p.box.lo[i], inv_);
        hi[i] = cellOf(p.box.hi[i], inv_);
        if (hi[i] - lo[i] >= kLargeSpan) large = true;
    }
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
                const uint64_t key = cellKey(x, y, z);
                int32_t ci = cellIndex_.find(key);
                if (ci == PairMap::kNone) {
                    if (!freeCells_.empty()) {
                        ci = freeCells_.back();
                        freeCells_.pop_back();
                    } else {
                        ci = static_cast<int32_t>(cells_.size());
                        cells_.emplace_back();
                    }
                    cellIndex_.set(key, ci);
                }
                cells_[static_cast<size_t>(ci)].push_back(slot);
                if (p.cellCount) p.cells[k] = ci;
            }
}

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
                if (ci == PairMap::kNone) continue;
                SlotList<6>& members = cells_[static_cast<size_t>(ci)];
                members.erase(slot);
                if (members.size() == 0) {
                    cellIndex_.erase(key);
                    freeCells_.push_back(ci);
                }
            }
}

void BroadPhase::prepare() {
    if (cell_ == 0.0f || all_.size() > 2 * sizedFor_ || 2 * all_.size() < sizedFor_) chooseCellSize();
    for (int32_t s : moved_) {
        Proxy& p = proxies_[static_cast<size_t>(s)];
        if (!p.listed) continue;
        // Still in the same cells: nothing to move.
        if (p.filed && !p.large) {
            bool same = true;
            for (int i = 0; i < 3 && same; ++i)
                same = cellOf(p.box.lo[i], inv_) == p.lo[i] && cellOf(p.box.hi[i], inv_) == p.hi[i];
            if (same) continue;
        }
        unfile(s);
        file(s);
    }
}

void BroadPhase::finish() {
    for (int32_t s : moved_) proxies_[static_cast<size_t>(s)].moved = false;
    moved_.clear();
}

}  // namespace zy::phys
