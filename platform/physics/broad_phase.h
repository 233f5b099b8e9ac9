// Broad phase: finds the pairs of live colliders whose bounds overlap, reporting only pairs with
// at least one member that moved since the last pass (a pair of two unmoved colliders is not
// reported, since nothing about it can have changed). Pairs are not persisted here (the world
// keeps them). Two ways, chosen in each pass, report the same pairs:
//   up to kSweepLimit colliders of which a quarter or more moved, sort and sweep along the axis
//     along which their centres spread most (chosen again in every pass; the sort is
//     incremental, so a scene that moves coherently, as a scrolling road does, costs time linear
//     in the colliders);
//   otherwise a uniform grid of cells, in which only the moved proxies are filed again and looked
//     up, so colliders that stay put cost nothing whatever way the world is laid out. Proxies
//     much larger than a cell (a road, the ground) are kept in a list of their own, by x. The
//     cell size follows the colliders' typical size; it is chosen again when their number has
//     doubled or halved since it was last chosen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics/geometry.h"
#include "platform/physics/pair_map.h"
#include "platform/physics/slot_list.h"

namespace zy::phys {

enum Motion : uint8_t { kStatic = 0, kKinematic = 1, kDynamic = 2 };

// Whether a pair of colliders can ever matter: trigger pairs need a body on one side (kinematic
// counts), solid pairs a dynamic body. Colliders of the same body never pair.
inline bool pairRelevant(uint8_t motionA, bool triggerA, int32_t bodyA, uint8_t motionB, bool triggerB, int32_t bodyB) {
    if (bodyA >= 0 && bodyA == bodyB) return false;
    if (motionA == kStatic && motionB == kStatic) return false;
    if (triggerA || triggerB) return true;
    return motionA == kDynamic || motionB == kDynamic;
}

class BroadPhase {
public:
    // The broad phase's view of one collider slot; the world writes it, then marks it moved.
    struct Proxy {
        Aabb box;
        uint32_t serial = 0;  // registration order: decides which side of a moved pair reports it
        int32_t body = -1;
        uint8_t motion = kStatic;
        bool trigger = false;
        bool moved = false;   // marked since the last pass
        bool listed = false;  // taking part
        bool filed = false;   // in the cells or the large list
        bool large = false;
        int32_t lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};  // cells covered when filed
        int32_t all = -1;                              // index in the list of listed proxies
        int32_t cells[8];                              // the cells' indices, in filing order,
        uint8_t cellCount = 0;                         // when there are at most 8 (else 0)
        int32_t largeIndex = -1;
    };

    Proxy& proxy(int32_t slot) {
        if (static_cast<size_t>(slot) >= proxies_.size()) proxies_.resize(static_cast<size_t>(slot) + 1);
        return proxies_[static_cast<size_t>(slot)];
    }
    // A slot joins or leaves (its collider became live, or stopped being live).
    void add(int32_t slot);
    void remove(int32_t slot);
    size_t size() const { return all_.size(); }
    // The slot's proxy was written: it is filed again and its pairs are looked for in the next pass.
    void markMoved(int32_t slot) {
        Proxy& p = proxy(slot);
        if (p.moved) return;
        p.moved = true;
        moved_.push_back(slot);
    }

    // Calls report(slotA, serialA, slotB, serialB) once for every relevant pair with overlapping bounds and at least
    // one moved member (in no particular order), then clears the moved marks.
    template <class Report>
    void findPairs(Report&& report);

    static constexpr size_t kSweepLimit = 2048;
    // Which way a pass goes: chosen as above, or always one (to compare them).
    enum class Way { Choose, Sweep, Grid };
    void setWay(Way w) { way_ = w; }

private:
    struct Item {
        float lo, hi;  // along the sweep axis
        float lo1, hi1, lo2, hi2;
        int32_t slot;
    };
    std::vector<Item> items_;    // sweep: the listed proxies by (lo, serial) along the axis
    bool itemsCurrent_ = false;  // items_ holds exactly the listed proxies
    int axis_ = 0;
    std::vector<int32_t> activeMoved_, activeStill_;
    bool gridCurrent_ = false;  // the cells hold every listed proxy
    Way way_ = Way::Choose;

    template <class Report>
    void sweep(Report&& report);
    template <class Report>
    void grid(Report&& report);
    void prepareSweep();
    void rebuildGrid();

    std::vector<Proxy> proxies_;
    std::vector<int32_t> moved_;      // marked slots, each once
    std::vector<int32_t> all_;        // listed slots
    std::vector<int32_t> large_;      // filed large proxies
    PairMap cellIndex_;               // cell key -> index in cells_
    std::vector<SlotList<6>> cells_;  // members of each cell
    std::vector<int32_t> freeCells_;
    float cell_ = 0.0f;  // 0: not chosen yet
    float inv_ = 0.0f;
    size_t sizedFor_ = 0;  // number of listed proxies when the cell size was chosen

    static bool overlap(const Proxy& p, const Proxy& q) {
        return p.box.lo.x <= q.box.hi.x && q.box.lo.x <= p.box.hi.x && p.box.lo.y <= q.box.hi.y &&
               q.box.lo.y <= p.box.hi.y && p.box.lo.z <= q.box.hi.z && q.box.lo.z <= p.box.hi.z;
    }
    static uint64_t cellKey(int32_t x, int32_t y, int32_t z);
    void chooseCellSize();
    int32_t cellFor(uint64_t key);  // the cell's index, made if need be
    void leaveCell(int32_t ci, uint64_t key, int32_t slot);
    void file(int32_t slot);
    void refile(int32_t slot);  // filed again where its box now is
    void unfile(int32_t slot);
    std::vector<int32_t> largeByX_;  // the large proxies by the low end of their x range
    float largeWidth_ = 0.0f;        // the widest of them along x
    std::vector<int32_t> still_;     // unmoved filed small proxies, when a large one moved

    // Calls f(slot, proxy) for the large proxies whose x range may meet p's.
    template <class F>
    void forLarge(const Proxy& p, F&& f) const {
        auto first =
            std::lower_bound(largeByX_.begin(), largeByX_.end(), p.box.lo.x - largeWidth_,
                             [&](int32_t t, float x) { return proxies_[static_cast<size_t>(t)].box.lo.x < x; });
        for (auto it = first; it != largeByX_.end(); ++it) {
            const Proxy& q = proxies_[static_cast<size_t>(*it)];
            if (q.box.lo.x > p.box.hi.x) break;
            f(*it, q);
        }
    }
    void prepare();  // cell size, filing of the moved proxies, the large ones by x
    void finish();   // clears the moved marks
};

template <class Report>
void BroadPhase::findPairs(Report&& report) {
    const bool sweeping =
        way_ == Way::Choose ? all_.size() <= kSweepLimit && moved_.size() * 4 >= all_.size() : way_ == Way::Sweep;
    if (sweeping)
        sweep(report);
    else
        grid(report);
    finish();
}

template <class Report>
void BroadPhase::sweep(Report&& report) {
    prepareSweep();
    activeMoved_.clear();
    activeStill_.clear();
    const Item* items = items_.data();
    const int32_t n = static_cast<int32_t>(items_.size());
    auto test = [&](const Item& a, const Item& b) {
        if (a.lo1 > b.hi1 || b.lo1 > a.hi1 || a.lo2 > b.hi2 || b.lo2 > a.hi2) return;
        const Proxy& p = proxies_[static_cast<size_t>(a.slot)];
        const Proxy& q = proxies_[static_cast<size_t>(b.slot)];
        if (!pairRelevant(p.motion, p.trigger, p.body, q.motion, q.trigger, q.body)) return;
        report(a.slot, p.serial, b.slot, q.serial);
    };
    // An item is tested against the earlier items whose range still covers its start. Moved
    // items meet every active item; unmoved ones meet only the moved.
    auto scan = [&](std::vector<int32_t>& active, const Item& e) {
        size_t keep = 0;
        for (size_t k = 0; k < active.size(); ++k) {
            const Item& p = items[active[k]];
            if (p.hi < e.lo) continue;  // ended before e starts: drop for good
            active[keep++] = active[k];
            test(p, e);
        }
        active.resize(keep);
    };
    for (int32_t i = 0; i < n; ++i) {
        const Item& e = items[i];
        const bool moved = proxies_[static_cast<size_t>(e.slot)].moved;
        scan(activeMoved_, e);
        if (moved) scan(activeStill_, e);
        (moved ? activeMoved_ : activeStill_).push_back(i);
    }
}

template <class Report>
void BroadPhase::grid(Report&& report) {
    if (!gridCurrent_) rebuildGrid();
    prepare();
    auto test = [&](int32_t a, const Proxy& p, int32_t b, const Proxy& q) {
        if (!overlap(p, q)) return;
        if (!pairRelevant(p.motion, p.trigger, p.body, q.motion, q.trigger, q.body)) return;
        report(a, p.serial, b, q.serial);
    };
    // Who reports: of two moved small proxies the earlier registered; a moved small one reports
    // the large ones; a moved large one reports the unmoved small ones and the large ones not
    // reported by an earlier registered moved large one.
    for (int32_t s : moved_) {
        const Proxy& p = proxies_[static_cast<size_t>(s)];
        if (!p.filed) continue;
        if (!p.large) {
            int k = 0;
            for (int32_t x = p.lo[0]; x <= p.hi[0]; ++x)
                for (int32_t y = p.lo[1]; y <= p.hi[1]; ++y)
                    for (int32_t z = p.lo[2]; z <= p.hi[2]; ++z, ++k) {
                        const int32_t ci = p.cellCount ? p.cells[k] : cellIndex_.find(cellKey(x, y, z));
                        if (ci == PairMap::kNone) continue;
                        for (int32_t t : cells_[static_cast<size_t>(ci)]) {
                            if (t == s) continue;
                            const Proxy& q = proxies_[static_cast<size_t>(t)];
                            if (q.moved && q.serial < p.serial) continue;
                            // Once per pair: in the first cell the two share.
                            if (x != std::max(p.lo[0], q.lo[0]) || y != std::max(p.lo[1], q.lo[1]) ||
                                z != std::max(p.lo[2], q.lo[2]))
                                continue;
                            test(s, p, t, q);
                        }
                    }
            forLarge(p, [&](int32_t t, const Proxy& q) { test(s, p, t, q); });
        } else {
            for (int32_t t : still_) test(s, p, t, proxies_[static_cast<size_t>(t)]);
            forLarge(p, [&](int32_t t, const Proxy& q) {
                if (t == s || (q.moved && q.serial < p.serial)) return;
                test(s, p, t, q);
            });
        }
    }
}

}  // namespace zy::phys
