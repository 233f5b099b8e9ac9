// Broad phase: sort and sweep along x over the bounds of every live collider.
// Reports only pairs with at least one member that moved since the last pass: a pair of two
// unmoved colliders is not reported, since nothing about it can have changed. Pairs are not
// persisted here (the world keeps them). The sort is incremental (insertion sort), so a scene
// that moves coherently, as a scrolling road does, costs time linear in the colliders.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/geometry.h"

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
    // The broad phase's view of one collider slot; the world writes it before each pass.
    struct Proxy {
        Aabb box;
        uint32_t serial = 0;  // deterministic tie-break of the sort
        int32_t body = -1;
        uint8_t motion = kStatic;
        bool trigger = false;
        bool moved = false;
        bool listed = false;   // wanted in the sweep
        bool inItems = false;  // present in (or queued for) the sorted list
    };

    Proxy& proxy(int32_t slot) {
        if (static_cast<size_t>(slot) >= proxies_.size()) proxies_.resize(static_cast<size_t>(slot) + 1);
        return proxies_[static_cast<size_t>(slot)];
    }
    // A slot joins or leaves the sweep (its collider became live, or stopped being live).
    void add(int32_t slot);
    void remove(int32_t slot);
    size_t size() const { return items_.size() + added_.size() - removed_; }
    // The slot's proxy was written: its pairs are looked for in the next pass.
    void markMoved(int32_t slot) { proxy(slot).moved = true; }

    // Calls report(slotA, slotB) for every relevant pair with overlapping bounds and at least
    // one moved member, in sweep order (deterministic), then clears the moved flags.
    template <class Report>
    void findPairs(Report&& report);

private:
    struct Item {
        float lox, hix, loy, hiy, loz, hiz;
        int32_t slot;
        uint32_t serial;
        int32_t body;
        uint8_t motion;
        bool trigger;
        bool moved;
    };
    std::vector<Proxy> proxies_;
    std::vector<Item> items_;  // sorted by (lox, serial)
    std::vector<int32_t> added_;
    size_t removed_ = 0;
    std::vector<int32_t> activeMoved_, activeStill_;

    void refresh();
};

template <class Report>
void BroadPhase::findPairs(Report&& report) {
    refresh();
    activeMoved_.clear();
    activeStill_.clear();
    const int32_t n = static_cast<int32_t>(items_.size());
    const Item* items = items_.data();
    auto test = [&](const Item& p, const Item& q) {
        if (p.loy > q.hiy || q.loy > p.hiy || p.loz > q.hiz || q.loz > p.hiz) return;
        if (!pairRelevant(p.motion, p.trigger, p.body, q.motion, q.trigger, q.body)) return;
        report(p.slot, q.slot);
    };
    // Sweep: an item is tested against the earlier items whose x range still covers its start.
    // Moved items meet every active item; unmoved ones meet only the moved.
    auto scan = [&](std::vector<int32_t>& active, const Item& e) {
        size_t keep = 0;
        for (size_t k = 0; k < active.size(); ++k) {
            const Item& p = items[active[k]];
            if (p.hix < e.lox) continue;  // ended before e starts: drop for good
            active[keep++] = active[k];
            test(p, e);
        }
        active.resize(keep);
    };
    for (int32_t i = 0; i < n; ++i) {
        const Item& e = items[i];
        scan(activeMoved_, e);
        if (e.moved) scan(activeStill_, e);
        (e.moved ? activeMoved_ : activeStill_).push_back(i);
    }
    for (const Item& it : items_) proxies_[static_cast<size_t>(it.slot)].moved = false;
}

}  // namespace zy::phys
