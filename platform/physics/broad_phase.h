// Broad phase: a uniform grid of cells over the bounds of every live collider, the same whatever
// way the world is laid out. Only proxies marked as moved since the last pass are re-filed and
// looked up, so colliders that stay put cost nothing; a pair of two unmoved colliders is not
// reported, since nothing about it can have changed. Proxies much larger than a cell (a road, the
// ground) are kept in a list of their own instead of in cells. Pairs are not persisted here (the
// world keeps them). The cell size follows the colliders' typical size; it is chosen again when
// their number has doubled or halved since it was last chosen.
#pragma once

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

private:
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
    void file(int32_t slot);
    void unfile(int32_t slot);
    void prepare();  // cell size and filing of the moved proxies
    void finish();   // clears the moved marks
};

template <class Report>
void BroadPhase::findPairs(Report&& report) {
    prepare();
    auto test = [&](int32_t a, const Proxy& p, int32_t b, const Proxy& q) {
        if (!overlap(p, q)) return;
        if (!pairRelevant(p.motion, p.trigger, p.body, q.motion, q.trigger, q.body)) return;
        report(a, p.serial, b, q.serial);
    };
    // Who reports: of two moved small proxies the earlier registered; a moved small one reports
    // every large one; a moved large one reports the unmoved small ones and the large ones not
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
            for (int32_t t : large_) test(s, p, t, proxies_[static_cast<size_t>(t)]);
        } else {
            for (int32_t t : all_) {
                if (t == s) continue;
                const Proxy& q = proxies_[static_cast<size_t>(t)];
                if (!q.filed) continue;
                if (q.moved && (!q.large || q.serial < p.serial)) continue;
                test(s, p, t, q);
            }
        }
    }
    finish();
}

}  // namespace zy::phys
